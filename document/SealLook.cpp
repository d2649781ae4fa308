/*
 * Joins the renderer's outlines for the name with the style's ink and height.
 */
#include "document/SealLook.h"

#include "seal/SealRenderer.h"

namespace document {

SealLook sealLookOf(SealRenderer& renderer, const QString& name, const SealStyle& style) {
    return {renderer.drawing(name, style.design), style.ink, style.vectorMillimetres(), name};
}

} // namespace document
