/*
 * Places the two halves of each tally seal at every join of consecutive pages: for each join one
 * stamp goes on the earlier page and one on the later, both on the shared edge and at its middle,
 * with the stamps kept in page order.
 */
#include "document/Tally.h"

#include <algorithm>

namespace document {

std::vector<Stamp> tallyStamps(const std::vector<PageFrame>& frames, Binding binding) {
    std::vector<Stamp> stamps;
    // The loop stops one short of the end so that frames[i + 1] exists; fewer than two frames give
    // no stamps.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const QSizeF before = frames[i].shownSize();
        const QSizeF after = frames[i + 1].shownSize();
        const int page = int(i);
        switch (binding) {
        case Binding::Left: {
            // For example, with pages 210 and 297 high, both halves sit at y = 105, one on the
            // earlier page's right edge and one on the later page's left edge.
            const double y = std::min(before.height(), after.height()) / 2;
            stamps.push_back({page, {before.width(), y}, true});
            stamps.push_back({page + 1, {0, y}, true});
            break;
        }
        case Binding::Right: {
            const double y = std::min(before.height(), after.height()) / 2;
            stamps.push_back({page, {0, y}, true});
            stamps.push_back({page + 1, {after.width(), y}, true});
            break;
        }
        case Binding::Top: {
            const double x = std::min(before.width(), after.width()) / 2;
            stamps.push_back({page, {x, before.height()}, true});
            stamps.push_back({page + 1, {x, 0}, true});
            break;
        }
        }
    }
    return stamps;
}

} // namespace document
