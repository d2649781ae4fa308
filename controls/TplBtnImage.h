#pragma once

#include "controls/Persistent.h"
#include "controls/Picture.h"

#include <memory>

class TplButton;

// The picture of a TplButton and where it goes. While a centring flag is
// set, painting recomputes the matching position; setting the position
// clears the flag, and clearing a flag keeps the last computed position.
class TplBtnImage : public TPersistent {
public:
    // `owner` may be null for an image that only carries values to assign.
    explicit TplBtnImage(TplButton* owner);
    ~TplBtnImage() override;

    // Copies the picture and the flags and position straight into the
    // fields (no setter rules, no repaint); any other source is an error.
    void Assign(const TPersistent& Source) override;
    const char* ClassName() const override { return "TplBtnImage"; }

    const TPicture& Picture() const { return *FPicture; }
    // Copies the contents of `Value` into the own picture and repaints.
    void SetPicture(const TPicture& Value);

    int Left() const { return FLeft; }
    void SetLeft(int Value);
    int Top() const { return FTop; }
    void SetTop(int Value);

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // A bitmap leaves out the colour of its bottom-left pixel.
    bool TransParent() const { return FTransParent; }
    void SetTransParent(bool Value);
    bool VertCenter() const { return FVertCenter; }
    void SetVertCenter(bool Value);
    bool HorzCenter() const { return FHorzCenter; }
    void SetHorzCenter(bool Value);

private:
    void Refresh();

    TplButton* FplBtn;
    std::unique_ptr<TPicture> FPicture;
    int FLeft = 10;
    int FTop = 0;
    bool FTransParent = false;
    bool FVisible = true;
    bool FVertCenter = true;
    bool FHorzCenter = false;
};
