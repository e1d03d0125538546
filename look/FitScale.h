#pragma once

#include <QtGlobal>
#include <algorithm>

// The factor by which a preview `natural` wide is drawn in `available`: 1 while it fits, smaller when it
// does not, so the whole of it stays in view. Every preview row shrinks this way rather than clip its
// ends. Never zero, so points can be mapped back through it.
inline qreal fitScale(qreal natural, qreal available) {
    if (!(natural > available)) return 1;
    return std::max(available, qreal(1)) / natural;
}
