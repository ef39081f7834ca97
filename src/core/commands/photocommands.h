#pragma once

#include <QString>

namespace velmora {

struct CommandContext;

// "camerapreview": takes a photo with the camera window for the cell at `address` ("this": the
// current cell). A saved photo becomes the cell's value, is stored as a photo entry and shown in
// the cell. An address without a photo ID is dropped; with neither the worker is told so. A photo
// ID alone saves the file without a cell to show it in. Throws velmora::Error for a photo ID that
// names no file of the picture folder and a file that cannot be written.
void cameraPreview(CommandContext &context, const QString &address, const QString &photoId);

// "drawnote": the note window for the cell at `address`, on the cell's current picture when its
// file exists (white otherwise); `mode` "photo" makes Clear restore that picture. Otherwise as
// cameraPreview.
void drawNote(CommandContext &context, const QString &address, const QString &mode,
              const QString &photoId);

} // namespace velmora
