#pragma once

#include <QString>

namespace velmora {

// The background and text colours of a cell's control, as colour names of a definition.
struct ColorPair {
    QString background;
    QString font;
};

} // namespace velmora
