// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The box around the pixels where two pictures of one size differ.
#include <QImage>
#include <QRect>

namespace transfold {

// The smallest box holding every pixel whose value differs between `before` and `now`, alpha
// included; a null rectangle when none does. The same both ways round. Both pictures have one
// size and a 32-bit format.
QRect DifferingBox(const QImage& before, const QImage& now);

} // namespace transfold
