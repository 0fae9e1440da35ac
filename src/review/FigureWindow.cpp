#include "FigureWindow.h"

#include "FigureStore.h"
#include "KeyLockout.h"
#include "platform/AnsiText.h"
#include "platform/DataFile.h"
#include "platform/Errors.h"
#include "platform/FigurePictures.h"
#include "platform/FileStart.h"
#include "platform/NumberText.h"
#include "platform/TreeMap.h"
#include "platform/Twips.h"
#include "platform/WindowStacking.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

namespace examtrainer {

namespace {
constexpr int kDesignWidth = 5520;
constexpr int kDesignHeight = 3975;
// What the window adds to its picture: the frame and the caption bar of the design.
constexpr int kExtraWidth = 20;
constexpr int kExtraHeight = 500;

// The name comes from a figure list and is cut like any text a window takes from the data: a
// damaged list of megabytes would otherwise freeze the window laying it out.
QString cannotShow(const std::string& name, const char* reason) {
    return QStringLiteral("Figure \"%1\" cannot be shown: %2").arg(displayedText(name), reason);
}
} // namespace

FigureWindow::FigureWindow(ExamState& state, HostServices services, FigureWindowHost* host,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), services_(services), host_(host) {
    setObjectName(QStringLiteral("Form4"));
    presentAs(this, WindowRole::FloatingInTaskBar);
    setWindowTitle(QStringLiteral("Figure"));
    resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
    centreOnScreen(this);

    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image_->setScaledContents(false);

    KeyLockout::install(*services_.messages, this);
}

void FigureWindow::showFigure(FigureList list, int field) {
    if (field < 0 || field >= tree::kFigureListFields)
        return;
    state_.figureChoice = numberText(field);
    state_.figureListKind = list == FigureList::ReviewAnswers ? 0 : 1;
    const std::string name = figureNames(state_, list)[static_cast<std::size_t>(field)];
    const std::string path = tree::figureFile(name);

    // The window goes back to its normal state where it stood before it was maximised or
    // minimised: maximised, it stands in the screen's corner, and resized there it would stay.
    const Qt::WindowStates enlarged =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    normalPlace_.reset();
    if (windowState() & enlarged)
        normalPlace_ = normalGeometry().topLeft();
    setWindowState(windowState() & ~enlarged);

    // The picture is decoded from memory with its start restored there: the file on disk is never
    // unmasked, and a file that is not one of the store is never written.
    const std::optional<qint64> length = dataFileLength(path);
    if (!length) {
        showNotice(cannotShow(name, "its file is missing."));
        return;
    }
    // A file past the figure cap is not read at all; saying "missing" of a file the author can
    // see would send them looking in the wrong place.
    if (*length > static_cast<qint64>(tree::kFigureFileByteLimit)) {
        const std::string reason = "its file is larger than a figure file may be (" +
                                   std::to_string(tree::kFigureFileByteLimit / (1024 * 1024)) +
                                   " MiB).";
        showNotice(cannotShow(name, reason.c_str()));
        return;
    }
    std::string bytes;
    try {
        bytes = readDataFile(path, tree::kFigureFileByteLimit);
    } catch (const DataError&) {
        showNotice(cannotShow(name, "its file cannot be read."));
        return;
    }
    const std::optional<std::string> picture = unmaskedFigure(std::move(bytes));
    if (!picture) {
        showNotice(cannotShow(name, "its file is damaged or is not a figure picture."));
        return;
    }
    if (!dataFileWritable(path)) {
        showNotice(cannotShow(name, "its file is read-only."));
        return;
    }
    // The store keeps every figure masked at rest, whatever the decoder makes of it: a file found
    // unmasked is masked now, one already masked is left as it is.
    rewriteFileStart(path, kJpegStart, kMaskedFigureStart);
    std::optional<FigurePicture> loaded = services_.pictures->loadJpeg(*picture);
    if (!loaded) {
        showNotice(cannotShow(name, "its file is not a JPEG picture."));
        return;
    }

    image_->setWordWrap(false);
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image_->setPixmap(QPixmap::fromImage(loaded->image));
    placeTwips(image_, 0, 0, loaded->widthTwips, loaded->heightTwips);
    takeSize(loaded->widthTwips + kExtraWidth, loaded->heightTwips + kExtraHeight);
    show();
}

void FigureWindow::takeSize(int widthTwips, int heightTwips) {
    const QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    if (normalPlace_)
        setGeometry(QRect(*normalPlace_, size));
    else
        resize(size);
}

void FigureWindow::showNotice(const QString& sentence) {
    image_->setWordWrap(true);
    image_->setAlignment(Qt::AlignCenter);
    image_->setText(sentence);
    placeTwips(image_, 0, 0, kDesignWidth - kExtraWidth, kDesignHeight - kExtraHeight);
    takeSize(kDesignWidth, kDesignHeight);
    show();
}

QString FigureWindow::notice() const {
    return image_->text();
}

void FigureWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (host_)
        host_->figureWindowClosed();
}

} // namespace examtrainer
