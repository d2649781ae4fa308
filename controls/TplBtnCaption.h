#pragma once

#include "controls/Persistent.h"
#include "controls/plButtonTypes.h"

#include <QString>

class TplButton;

// One caption line of a TplButton: its text, horizontal placement and
// margins. Every change repaints the owning button at once.
class TplBtnCaption : public TPersistent {
public:
    // `owner` may be null for a caption that only carries values to assign.
    explicit TplBtnCaption(TplButton* owner);

    // Copies alignment, text and both margins from another caption, then
    // repaints the owner; any other source is an error.
    void Assign(const TPersistent& Source) override;
    const char* ClassName() const override { return "TplBtnCaption"; }

    // Empty: the line is not drawn.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

    TplBtnAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TplBtnAlignment Value);

    // Left margin, used by taLeft and taEven.
    int Left() const { return FLeft; }
    void SetLeft(int Value);

    // Right margin, used by taRight and taEven.
    int Right() const { return FRight; }
    void SetRight(int Value);

private:
    void Refresh();

    TplButton* FplBtn;
    QString FCaption;
    TplBtnAlignment FAlignment = taCenter;
    int FLeft = 0;
    int FRight = 0;
};
