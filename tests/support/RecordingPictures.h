#pragma once

#include "platform/FigurePictures.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <string>
#include <vector>

namespace examtrainer::testing {

// Decodes figures with the real decoder and records the bytes it was handed; with a size set,
// it reports every picture at that size in twips instead.
class RecordingPictures : public FigurePictures {
public:
    std::optional<FigurePicture> loadJpeg(const std::string& bytes) override {
        decoded.push_back(bytes);
        std::optional<FigurePicture> picture = real.loadJpeg(bytes);
        if (picture && widthTwips > 0) {
            picture->widthTwips = widthTwips;
            picture->heightTwips = heightTwips;
        }
        return picture;
    }

    QtFigurePictures real;
    std::vector<std::string> decoded;
    int widthTwips = 0;
    int heightTwips = 0;
};

// A small JFIF picture, as the figure store holds it before masking: it starts FF D8 FF E0.
inline std::string jpegPicture(int width = 40, int height = 30) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

// The same picture masked, as the store keeps it at rest.
inline std::string maskedPicture(int width = 40, int height = 30) {
    return "aaaa" + jpegPicture(width, height).substr(4);
}

} // namespace examtrainer::testing
