#pragma once

#include <QString>

namespace velmora {

class Tvelmora02Frm;

// The camera window fed with a test frame and the note window with a note drawn over the photo it
// took, run through the buttons of the shown measurement screen ("camera.png", "note.png"). The
// test video goes to the file the terminal's CAMERA setting names.
bool renderPhotoWindows(Tvelmora02Frm &form, const QString &cameraFile, const QString &pictureFile,
                        const QString &folder);

} // namespace velmora
