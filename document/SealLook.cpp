#include "document/SealLook.h"

#include "seal/SealRenderer.h"

namespace document {

SealLook sealLookOf(SealRenderer& renderer, const QString& name, bool date,
                    const SealStyle& style) {
    return {renderer.drawing(name, date, style.design), style.ink, style.vectorMillimetres(), name};
}

} // namespace document
