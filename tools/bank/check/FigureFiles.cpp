#include "FigureFiles.h"

#include "platform/Errors.h"
#include "platform/FieldReader.h"
#include "review/FigureStore.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace examtrainer::bank {

namespace {
constexpr std::size_t kListFields = 11;
}

FigureListFields readFigureListFields(const std::string& dataPath) {
    FigureListFields list;
    try {
        FieldReader reader = FieldReader::open(dataPath);
        while (list.fields.size() < kListFields && !reader.atEnd())
            list.fields.push_back(reader.next());
        // The trainer stops at the eleventh field; whatever follows is only counted, so that
        // the author learns of figures that never appear.
        while (!reader.atEnd()) {
            if (!reader.next().empty())
                ++list.namesPastEleventh;
        }
    } catch (const DataError& error) {
        if (list.fields.size() < kListFields)
            list.stoppedBy = error.problem();
    }
    return list;
}

namespace {

// The decoder tells of damage through Qt's message log; the check reports it with the figure
// rather than letting it run loose on the terminal.
QString decoderMessage;
void keepDecoderMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    decoderMessage = message;
}

} // namespace

FigureDecoding decodeFigure(const std::string& storedBytes) {
    const std::optional<std::string> picture = unmaskedFigure(storedBytes);
    if (!picture)
        return {false, "The file is not one of the figure store: it is too short, or starts with "
                       "neither the mask nor the JPEG start."};
    QByteArray bytes = QByteArray::fromStdString(*picture);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    decoderMessage.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepDecoderMessage);
    const QImage image = reader.read();
    qInstallMessageHandler(previous);
    const QString complaint =
        decoderMessage.isEmpty() && image.isNull() ? reader.errorString() : decoderMessage;
    return {!image.isNull(), complaint.toStdString()};
}

} // namespace examtrainer::bank
