/*
 * Tells a picture's format from the file name's extension, in any case: "logo.BMP" is Bitmap,
 * while "dir.v2/logo" has no dot after its last '/' and is None.
 */
#include "core/printing/drawsurface.h"

namespace Talirex {

PictureKind pictureKindOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype slash = fileName.lastIndexOf(u'/');
    if (dot < 0 || dot < slash)
        return PictureKind::None;
    const QString extension = fileName.mid(dot + 1).toLower();
    if (extension == u"bmp")
        return PictureKind::Bitmap;
    if (extension == u"ico")
        return PictureKind::Icon;
    if (extension == u"wmf" || extension == u"emf")
        return PictureKind::Metafile;
    if (extension == u"jpg" || extension == u"jpeg")
        return PictureKind::Jpeg;
    return PictureKind::None;
}

} // namespace Talirex
