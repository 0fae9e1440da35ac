#pragma once

#include <QImage>
#include <optional>
#include <string>

namespace examtrainer {

// A decoded figure and the size it shows at, in twips.
struct FigurePicture {
    QImage image;
    int widthTwips = 0;
    int heightTwips = 0;
};

// Decodes figure pictures. The figure viewer hands over the bytes of a figure file with its real
// start restored in memory, so that the file on disk never has to be unmasked to be shown.
class FigurePictures {
public:
    virtual ~FigurePictures() = default;
    // Nothing when the bytes are not a JPEG picture that can be loaded.
    virtual std::optional<FigurePicture> loadJpeg(const std::string& bytes) = 0;
};

// Qt's own JPEG decoder; a picture shows one image pixel to one screen pixel.
class QtFigurePictures : public FigurePictures {
public:
    std::optional<FigurePicture> loadJpeg(const std::string& bytes) override;
};

} // namespace examtrainer
