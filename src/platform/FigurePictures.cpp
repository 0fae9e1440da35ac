/*
 * Decodes bytes as JPEG only, without guessing the format, and passes the pixel size through
 * pixelsToTwips; a failed decode gives no picture.
 */
#include "FigurePictures.h"

#include "Twips.h"

namespace examtrainer {

std::optional<FigurePicture> QtFigurePictures::loadJpeg(const std::string& bytes) {
    QImage image = QImage::fromData(
        QByteArrayView(reinterpret_cast<const uchar*>(bytes.data()), qsizetype(bytes.size())),
        "JPEG");
    if (image.isNull())
        return std::nullopt;
    const int width = pixelsToTwips(image.width());
    const int height = pixelsToTwips(image.height());
    return FigurePicture{std::move(image), width, height};
}

} // namespace examtrainer
