/*
 * Keeps a button image's picture, position, centring, visibility and transparency. Each setter
 * does nothing when the value is unchanged, and otherwise repaints the owning button. Assign
 * copies every field but calls no repaint itself. The picture is held through a unique_ptr created
 * in the constructor, so FPicture is never null.
 */
#include "controls/TplBtnImage.h"

#include "controls/plButton.h"

TplBtnImage::TplBtnImage(TplButton* owner)
    : FplBtn(owner), FPicture(std::make_unique<TPicture>()) {}

TplBtnImage::~TplBtnImage() = default;

void TplBtnImage::Assign(const TPersistent& Source) {
    const auto* image = dynamic_cast<const TplBtnImage*>(&Source);
    if (!image) {
        TPersistent::Assign(Source);
        return;
    }
    // TPicture::Assign copies the whole picture by value, so the two images do not share a
    // TPicture object afterwards.
    FPicture->Assign(*image->FPicture);
    FTransParent = image->FTransParent;
    FVertCenter = image->FVertCenter;
    FHorzCenter = image->FHorzCenter;
    FTop = image->FTop;
    FLeft = image->FLeft;
    FVisible = image->FVisible;
}

void TplBtnImage::SetPicture(const TPicture& Value) {
    // Passing this image's own picture back in returns at once, with no copy and no repaint.
    if (&Value == FPicture.get())
        return;
    FPicture->Assign(Value);
    Refresh();
}

void TplBtnImage::SetLeft(int Value) {
    if (Value == FLeft)
        return;
    FLeft = Value;
    // Setting an explicit position switches off centring on that axis.
    FHorzCenter = false;
    Refresh();
}

void TplBtnImage::SetTop(int Value) {
    if (Value == FTop)
        return;
    FTop = Value;
    FVertCenter = false;
    Refresh();
}

void TplBtnImage::SetVisible(bool Value) {
    if (Value == FVisible)
        return;
    FVisible = Value;
    Refresh();
}

void TplBtnImage::SetTransParent(bool Value) {
    if (Value == FTransParent)
        return;
    FTransParent = Value;
    Refresh();
}

void TplBtnImage::SetVertCenter(bool Value) {
    if (Value == FVertCenter)
        return;
    FVertCenter = Value;
    // Turning centring off triggers no repaint. Only turning it on repaints at once.
    if (Value)
        Refresh();
}

void TplBtnImage::SetHorzCenter(bool Value) {
    if (Value == FHorzCenter)
        return;
    FHorzCenter = Value;
    if (Value)
        Refresh();
}

void TplBtnImage::Refresh() {
    if (FplBtn)
        FplBtn->Refresh();
}
