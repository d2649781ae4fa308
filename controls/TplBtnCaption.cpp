/*
 * Keeps one caption line's text, alignment and margins. Each setter does nothing when the value is
 * unchanged, and otherwise repaints the owning button if there is one. A change of text also calls
 * the owner's CaptionChanged before that repaint.
 */
#include "controls/TplBtnCaption.h"

#include "controls/plButton.h"

TplBtnCaption::TplBtnCaption(TplButton* owner) : FplBtn(owner) {}

void TplBtnCaption::Assign(const TPersistent& Source) {
    const auto* caption = dynamic_cast<const TplBtnCaption*>(&Source);
    if (!caption) {
        TPersistent::Assign(Source);
        return;
    }
    FAlignment = caption->FAlignment;
    // CaptionChanged is called only when the text really differs. Alignment and margins lead only
    // to the repaint.
    const bool renamed = FCaption != caption->FCaption;
    FCaption = caption->FCaption;
    FLeft = caption->FLeft;
    FRight = caption->FRight;
    if (renamed && FplBtn)
        FplBtn->CaptionChanged();
    Refresh();
}

void TplBtnCaption::SetCaption(const QString& Value) {
    if (Value == FCaption)
        return;
    FCaption = Value;
    if (FplBtn)
        FplBtn->CaptionChanged();
    Refresh();
}

void TplBtnCaption::SetAlignment(TplBtnAlignment Value) {
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Refresh();
}

void TplBtnCaption::SetLeft(int Value) {
    if (Value == FLeft)
        return;
    FLeft = Value;
    Refresh();
}

void TplBtnCaption::SetRight(int Value) {
    if (Value == FRight)
        return;
    FRight = Value;
    Refresh();
}

// A caption without an owner only carries values, so there is no button to repaint.
void TplBtnCaption::Refresh() {
    if (FplBtn)
        FplBtn->Refresh();
}
