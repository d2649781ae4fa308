#pragma once

#include <cstdint>

using TModalResult = std::int32_t;

// The modal result of a top-level window. A window that inherits this
// (besides QWidget) receives the ModalResult of every TplButton inside it
// that is clicked, also when that value is 0. A window that is shown modally
// and has to end its showing on a non-zero result overrides SetModalResult.
class TModalResultHolder {
public:
    virtual ~TModalResultHolder() = default;

    TModalResult ModalResult() const { return FModalResult; }
    virtual void SetModalResult(TModalResult Value) { FModalResult = Value; }

protected:
    TModalResultHolder() = default;
    TModalResultHolder(const TModalResultHolder&) = default;
    TModalResultHolder& operator=(const TModalResultHolder&) = default;

private:
    TModalResult FModalResult = 0;
};
