// Defaults, setter rules, assignment, window shape and first parent of
// TplButton.
#include "ButtonTestSupport.h"

#include "controls/plButton.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using namespace buttontest;

// A parentless button is enough here: with the default bsNormal style no window shape is made, so
// the mask is empty.
TEST(ButtonDefaults, ANewButtonHasTheConstructorValues) {
    TplButton button;
    EXPECT_EQ(button.size(), QSize(75, 26));
    EXPECT_EQ(button.ButtonStyle(), bsNormal);
    EXPECT_FALSE(button.Cancel());
    EXPECT_TRUE(button.Gradation());
    EXPECT_EQ(rgb(button.GradBeginColor()), 0xFFFFFFu);
    EXPECT_EQ(rgb(button.GradEndColor()), 0xC0C0C0u);
    EXPECT_EQ(button.CaptionLineSpace(), 4);
    EXPECT_TRUE(button.CaptionVertCenter());
    EXPECT_EQ(button.CaptionTop(), 0);
    EXPECT_EQ(button.FlatFrameType(), bffFlat);
    EXPECT_TRUE(button.HasFocus());
    EXPECT_EQ(button.ModalResult(), 0);
    EXPECT_FALSE(button.DisableImage());
    EXPECT_EQ(button.RoundDiameter(), 7);
    EXPECT_TRUE(button.TabStop());
    EXPECT_EQ(rgb(button.Color()), 0xF0F0F0u); // the button face
    EXPECT_FALSE(button.ParentColor());
    EXPECT_FALSE(button.isDown());
    EXPECT_TRUE(button.mask().isEmpty());

    // Both caption lines start alike: empty, centred, no margins.
    for (const TplBtnCaption* line : {button.CaptionA(), button.CaptionB()}) {
        EXPECT_TRUE(line->Caption().isEmpty());
        EXPECT_EQ(line->Alignment(), taCenter);
        EXPECT_EQ(line->Left(), 0);
        EXPECT_EQ(line->Right(), 0);
    }
    const TplBtnImage* image = button.Image();
    EXPECT_FALSE(image->Picture().HasGraphic());
    EXPECT_EQ(image->Left(), 10);
    EXPECT_EQ(image->Top(), 0);
    EXPECT_TRUE(image->Visible());
    EXPECT_FALSE(image->TransParent());
    EXPECT_TRUE(image->VertCenter());
    EXPECT_FALSE(image->HorzCenter());
}

// --- Setter rules ---------------------------------------------------------

struct SetterCase {
    const char* name;
    // prepare brings the button to its starting state before counting begins; set is the call
    // whose repaints are counted.
    std::function<void(TplButton&)> prepare;
    std::function<void(TplButton&)> set;
    int paints; // synchronous repaints the setter makes
    // after checks the state the setter leaves behind; it passes by default for cases that only
    // count paints.
    std::function<bool(const TplButton&)> after = [](const TplButton&) { return true; };
};

void PrintTo(const SetterCase& c, std::ostream* out) {
    *out << c.name;
}

// No-op preparation for cases that start from the constructor's values.
void nothing(TplButton&) {}

// A 4 × 4 red bitmap, so a copied picture can be recognised by any of its pixels.
TPicture redBitmap() {
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    TPicture picture;
    picture.SetBitmap(bitmap);
    return picture;
}

class SetterRule : public testing::TestWithParam<SetterCase> {};

// processEvents flushes the paints queued by show() and prepare, so PaintCounter sees only what
// set causes; since no events are processed after set, only paints made during the call itself
// count.
TEST_P(SetterRule, RepaintsAtOnceOnlyWhereTheRuleSays) {
    ShownForm shown;
    auto* button = new TplButton(&shown.form);
    button->show();
    GetParam().prepare(*button);
    QApplication::processEvents();
    PaintCounter paints(button);
    GetParam().set(*button);
    EXPECT_EQ(paints.count, GetParam().paints);
    EXPECT_TRUE(GetParam().after(*button));
}

// Every unchanged-value case but ButtonStyleUnchanged expects no repaint. Cancel, ModalResult and
// TabStop never repaint; turning the image's VertCenter or HorzCenter off costs nothing, turning
// either on costs one. SetTop, SetLeft and SetCaptionTop clear their centring flag, and
// SetRoundDiameter repaints only under a rounded style, leaving the mask empty otherwise.
const SetterCase setterCases[] = {
    {"CaptionText", nothing, [](TplButton& b) { b.CaptionA()->SetCaption("A"); }, 1},
    {"CaptionTextUnchanged", [](TplButton& b) { b.CaptionA()->SetCaption("A"); },
     [](TplButton& b) { b.CaptionA()->SetCaption("A"); }, 0},
    {"CaptionAlignment", nothing, [](TplButton& b) { b.CaptionB()->SetAlignment(taEven); }, 1},
    {"CaptionAlignmentUnchanged", nothing,
     [](TplButton& b) { b.CaptionB()->SetAlignment(taCenter); }, 0},
    {"CaptionLeft", nothing, [](TplButton& b) { b.CaptionA()->SetLeft(3); }, 1},
    {"CaptionRight", nothing, [](TplButton& b) { b.CaptionA()->SetRight(3); }, 1},
    {"CaptionRightUnchanged", nothing, [](TplButton& b) { b.CaptionA()->SetRight(0); }, 0},
    {"ImagePicture", nothing, [](TplButton& b) { b.Image()->SetPicture(redBitmap()); }, 1},
    {"ImageOwnPicture", nothing, [](TplButton& b) { b.Image()->SetPicture(b.Image()->Picture()); },
     0},
    {"ImageLeftClearsHorzCenter", [](TplButton& b) { b.Image()->SetHorzCenter(true); },
     [](TplButton& b) { b.Image()->SetLeft(4); }, 1,
     [](const TplButton& b) { return !b.Image()->HorzCenter() && b.Image()->Left() == 4; }},
    {"ImageTopClearsVertCenter", nothing, [](TplButton& b) { b.Image()->SetTop(4); }, 1,
     [](const TplButton& b) { return !b.Image()->VertCenter() && b.Image()->Top() == 4; }},
    {"ImageTopUnchangedKeepsVertCenter", nothing, [](TplButton& b) { b.Image()->SetTop(0); }, 0,
     [](const TplButton& b) { return b.Image()->VertCenter(); }},
    {"ImageVisible", nothing, [](TplButton& b) { b.Image()->SetVisible(false); }, 1},
    {"ImageTransParent", nothing, [](TplButton& b) { b.Image()->SetTransParent(true); }, 1},
    {"ImageVertCenterOff", nothing, [](TplButton& b) { b.Image()->SetVertCenter(false); }, 0},
    {"ImageVertCenterOn", [](TplButton& b) { b.Image()->SetVertCenter(false); },
     [](TplButton& b) { b.Image()->SetVertCenter(true); }, 1},
    {"ImageHorzCenterOn", nothing, [](TplButton& b) { b.Image()->SetHorzCenter(true); }, 1},
    {"ImageHorzCenterOff", [](TplButton& b) { b.Image()->SetHorzCenter(true); },
     [](TplButton& b) { b.Image()->SetHorzCenter(false); }, 0},
    {"ButtonStyle", nothing, [](TplButton& b) { b.SetButtonStyle(bsFlat); }, 1},
    {"ButtonStyleUnchanged", nothing, [](TplButton& b) { b.SetButtonStyle(bsNormal); }, 1},
    {"Cancel", nothing, [](TplButton& b) { b.SetCancel(true); }, 0},
    {"Gradation", nothing, [](TplButton& b) { b.SetGradation(false); }, 1},
    {"GradationUnchanged", nothing, [](TplButton& b) { b.SetGradation(true); }, 0},
    {"GradBeginColor", nothing, [](TplButton& b) { b.SetGradBeginColor(Qt::red); }, 1},
    {"GradEndColor", nothing, [](TplButton& b) { b.SetGradEndColor(Qt::red); }, 1},
    {"GradEndColorUnchanged", nothing,
     [](TplButton& b) { b.SetGradEndColor(QColor(0xC0, 0xC0, 0xC0)); }, 0},
    {"HasFocus", nothing, [](TplButton& b) { b.SetHasFocus(false); }, 1},
    {"ModalResult", nothing, [](TplButton& b) { b.SetModalResult(2); }, 0},
    {"Image", nothing, [](TplButton& b) { b.SetImage(TplBtnImage(nullptr)); }, 1},
    {"DisableImage", nothing, [](TplButton& b) { b.SetDisableImage(true); }, 1},
    // The line's own assignment repaints, then the setter once more.
    {"CaptionA", nothing, [](TplButton& b) { b.SetCaptionA(TplBtnCaption(nullptr)); }, 2},
    {"CaptionB", nothing, [](TplButton& b) { b.SetCaptionB(TplBtnCaption(nullptr)); }, 2},
    {"CaptionLineSpace", nothing, [](TplButton& b) { b.SetCaptionLineSpace(6); }, 1},
    {"CaptionTopClearsVertCenter", nothing, [](TplButton& b) { b.SetCaptionTop(3); }, 1,
     [](const TplButton& b) { return !b.CaptionVertCenter() && b.CaptionTop() == 3; }},
    {"CaptionVertCenterOff", nothing, [](TplButton& b) { b.SetCaptionVertCenter(false); }, 0},
    {"CaptionVertCenterOn", [](TplButton& b) { b.SetCaptionVertCenter(false); },
     [](TplButton& b) { b.SetCaptionVertCenter(true); }, 1},
    {"FlatFrameType", nothing, [](TplButton& b) { b.SetFlatFrameType(bffBump); }, 1},
    {"RoundDiameterNotRounded", nothing, [](TplButton& b) { b.SetRoundDiameter(9); }, 0,
     [](const TplButton& b) { return b.RoundDiameter() == 9 && b.mask().isEmpty(); }},
    {"RoundDiameterRounded", [](TplButton& b) { b.SetButtonStyle(bsRoundRect); },
     [](TplButton& b) { b.SetRoundDiameter(9); }, 1},
    {"TabStop", nothing, [](TplButton& b) { b.SetTabStop(false); }, 0,
     [](const TplButton& b) { return !b.TabStop() && b.focusPolicy() == Qt::NoFocus; }},
};

INSTANTIATE_TEST_SUITE_P(Button, SetterRule, testing::ValuesIn(setterCases), caseName<SetterCase>);

// SetGradation(true) turns ParentColor off, while SetGradation(false), both before and after,
// never changes it.
TEST(ButtonColour, GradationTurnsParentColorOffButNotOn) {
    QWidget parent;
    auto* button = new TplButton(&parent);
    button->SetGradation(false);
    button->SetParentColor(true);
    button->SetGradation(false);
    EXPECT_TRUE(button->ParentColor());
    button->SetGradation(true);
    EXPECT_FALSE(button->ParentColor());
    button->SetGradation(false);
    EXPECT_FALSE(button->ParentColor());
}

// ParentColor copies the parent's Window colour, (10, 20, 30) giving 0x0A141E, and follows a later
// palette change with no further call; bsFlatNoFrame without gradation lets pixel (5, 5) show that
// colour plainly. An explicit SetColor ends the link.
TEST(ButtonColour, ParentColorTakesAndFollowsTheParentsColour) {
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(palette);
    auto* button = new TplButton(&parent);
    button->SetGradation(false);
    button->SetButtonStyle(bsFlatNoFrame);
    button->SetParentColor(true);
    EXPECT_EQ(rgb(button->Color()), 0x0A141Eu);
    EXPECT_EQ(rgb(shot(button), 5, 5), 0x0A141Eu);

    palette.setColor(QPalette::Window, QColor(40, 50, 60));
    parent.setPalette(palette);
    EXPECT_EQ(rgb(button->Color()), 0x28323Cu);

    button->SetColor(Qt::red);
    EXPECT_FALSE(button->ParentColor());
}

// --- Assignment -------------------------------------------------------------

TEST(ButtonAssign, CaptionTakesOverAlignmentTextAndMargins) {
    TplButton button;
    TplBtnCaption source(nullptr);
    source.SetCaption(QStringLiteral("保存"));
    source.SetAlignment(taRight);
    source.SetLeft(5);
    source.SetRight(7);
    // SetCaptionB copies text, alignment and both margins into line B and leaves line A alone.
    button.SetCaptionB(source);
    EXPECT_EQ(button.CaptionB()->Caption(), QStringLiteral("保存"));
    EXPECT_EQ(button.CaptionB()->Alignment(), taRight);
    EXPECT_EQ(button.CaptionB()->Left(), 5);
    EXPECT_EQ(button.CaptionB()->Right(), 7);
    EXPECT_TRUE(button.CaptionA()->Caption().isEmpty());
}

TEST(ButtonAssign, ImageTakesOverFieldsWithoutTheSetterRules) {
    TplBtnImage source(nullptr);
    source.SetPicture(redBitmap());
    source.SetTop(3);           // clears VertCenter ...
    source.SetVertCenter(true); // ... which comes back without moving Top
    source.SetLeft(8);
    source.SetHorzCenter(true);
    source.SetTransParent(true);
    source.SetVisible(false);

    TplButton button;
    // The copy holds Top 3 with VertCenter true and Left 8 with HorzCenter true, pairs that SetTop
    // and SetLeft, which clear their flag, would not leave; so assignment copies the fields
    // directly.
    button.SetImage(source);
    const TplBtnImage* image = button.Image();
    EXPECT_EQ(image->Top(), 3);
    EXPECT_EQ(image->Left(), 8);
    EXPECT_TRUE(image->VertCenter());
    EXPECT_TRUE(image->HorzCenter());
    EXPECT_TRUE(image->TransParent());
    EXPECT_FALSE(image->Visible());
    EXPECT_EQ(image->Picture().Kind(), TGraphicKind::Bitmap);
    EXPECT_EQ(image->Picture().Graphic().pixel(1, 1), qRgb(255, 0, 0));
}

// Each copy must stay readable after the button it came from is destroyed, across two hops of
// copying.
TEST(ButtonAssign, EachButtonKeepsItsOwnPicture) {
    auto first = std::make_unique<TplButton>();
    first->Image()->SetPicture(redBitmap());
    auto second = std::make_unique<TplButton>();
    second->SetImage(*first->Image());
    first.reset();
    ASSERT_EQ(second->Image()->Picture().Kind(), TGraphicKind::Bitmap);
    EXPECT_EQ(second->Image()->Picture().Graphic().pixel(2, 2), qRgb(255, 0, 0));

    auto third = std::make_unique<TplButton>();
    third->SetImage(*second->Image());
    second.reset();
    EXPECT_EQ(third->Image()->Picture().Graphic().pixel(0, 3), qRgb(255, 0, 0));
}

// Assign accepts only the same class: a caption from an image, or an image from a caption, throws
// std::invalid_argument.
TEST(ButtonAssign, FromAnUnrelatedClassIsAnError) {
    TplButton button;
    TplBtnImage image(nullptr);
    TplBtnCaption caption(nullptr);
    EXPECT_THROW(button.CaptionA()->Assign(image), std::invalid_argument);
    EXPECT_THROW(button.Image()->Assign(caption), std::invalid_argument);
}

// --- First parent ------------------------------------------------------------

TEST(ButtonParent, TheFirstParentShowsTheNameOnce) {
    // The object name becomes caption A when the button first gets a parent, provided the name was
    // set before then; renaming and moving to another parent afterwards leave the caption as it
    // was.
    QWidget form;
    QWidget other;
    auto* button = new TplButton;
    button->setObjectName(QStringLiteral("plbNamed"));
    EXPECT_TRUE(button->CaptionA()->Caption().isEmpty());
    button->setParent(&form);
    EXPECT_EQ(button->CaptionA()->Caption(), QStringLiteral("plbNamed"));

    button->setObjectName(QStringLiteral("plbRenamed"));
    button->setParent(&other);
    EXPECT_EQ(button->CaptionA()->Caption(), QStringLiteral("plbNamed"));
}

// Here the first parent comes from the constructor while the name is still empty, so caption A
// stays empty even after the button is detached and parented again under the new name.
TEST(ButtonParent, AParentGivenBeforeTheNameLeavesTheCaptionEmpty) {
    QWidget form;
    auto* button = new TplButton(&form);
    button->setObjectName(QStringLiteral("plbLate"));
    button->setParent(nullptr);
    button->setParent(&form);
    EXPECT_TRUE(button->CaptionA()->Caption().isEmpty());
}

// Setting caption A after the name was shown replaces it.
TEST(ButtonParent, AStoredCaptionReplacesTheName) {
    QWidget form;
    auto* button = new TplButton;
    button->setObjectName(QStringLiteral("plb_Save"));
    button->setParent(&form);
    button->CaptionA()->SetCaption(QStringLiteral("画像保存"));
    EXPECT_EQ(button->CaptionA()->Caption(), QStringLiteral("画像保存"));
}

// --- Window shape -------------------------------------------------------------

// Whether the shape of a 71 × 32 button cuts its corners as diameter 7 does.
bool hasCornersOfDiameter7(const QRegion& shape, int w, int h) {
    // This list holds each corner pixel and its two edge neighbours, all of which must lie outside
    // the shape; w and h are parameters, so the check also serves the 146 × 32 case below.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(w - 1, 0), QPoint(w - 2, 0),
          QPoint(w - 1, 1), QPoint(0, h - 1), QPoint(1, h - 1), QPoint(0, h - 2),
          QPoint(w - 1, h - 1), QPoint(w - 2, h - 1), QPoint(w - 1, h - 2)})
        if (shape.contains(corner))
            return false;
    // This list holds the first pixel past the cut along each edge, the diagonal one, and the
    // centre, all of which must lie inside.
    for (const QPoint inside :
         {QPoint(2, 0), QPoint(1, 1), QPoint(0, 2), QPoint(w - 3, 0), QPoint(w - 2, 1),
          QPoint(w - 1, 2), QPoint(2, h - 1), QPoint(1, h - 2), QPoint(0, h - 3),
          QPoint(w - 3, h - 1), QPoint(w - 2, h - 2), QPoint(w - 1, h - 3), QPoint(w / 2, h / 2)})
        if (!shape.contains(inside))
            return false;
    return true;
}

// The rounded styles, framed or not, set a mask, and switching to a style that is not rounded
// clears it again.
TEST(ButtonShape, RoundedStylesShapeTheWindowAndOthersDoNot) {
    QWidget form;
    auto* button = new TplButton(&form);
    button->resize(71, 32);
    button->SetButtonStyle(bsRoundRect);
    EXPECT_TRUE(hasCornersOfDiameter7(button->mask(), 71, 32));
    button->SetButtonStyle(bsNormal);
    EXPECT_TRUE(button->mask().isEmpty());
    button->SetButtonStyle(bsRoundRectNoFrame);
    EXPECT_TRUE(hasCornersOfDiameter7(button->mask(), 71, 32));
    button->SetButtonStyle(bsFlatNoFrame);
    EXPECT_TRUE(button->mask().isEmpty());
}

// With diameter 15 the top-left cut reaches x 4 on the top row, so (4, 0) is outside and (5, 0)
// inside; after returning to 7, a resize to 146 × 32 makes the mask follow the new width.
TEST(ButtonShape, FollowsTheSizeAndTheDiameter) {
    ShownForm shown;
    auto* button = new TplButton(&shown.form);
    button->show();
    button->SetRoundDiameter(15); // stored only while not rounded
    EXPECT_TRUE(button->mask().isEmpty());
    button->SetButtonStyle(bsRoundRect);
    EXPECT_FALSE(button->mask().contains(QPoint(4, 0)));
    EXPECT_TRUE(button->mask().contains(QPoint(5, 0)));

    button->SetRoundDiameter(7);
    button->resize(146, 32);
    EXPECT_TRUE(hasCornersOfDiameter7(button->mask(), 146, 32));
}

// On a button with no parent, making the shape throws, yet style and diameter are stored first, as
// the reads after each throw show; setting the same diameter again makes no shape and so does not
// throw.
TEST(ButtonShape, NeedsAParentAndStoresTheValueFirst) {
    TplButton button;
    EXPECT_THROW(button.SetButtonStyle(bsRoundRect), std::exception);
    EXPECT_EQ(button.ButtonStyle(), bsRoundRect);
    EXPECT_THROW(button.SetRoundDiameter(9), std::exception);
    EXPECT_EQ(button.RoundDiameter(), 9);
    EXPECT_NO_THROW(button.SetRoundDiameter(9)); // unchanged: nothing to make
}

} // namespace
