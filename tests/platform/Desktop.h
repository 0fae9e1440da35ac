#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace examtrainer::testing {

struct XConnection;

// One window as the window system reports it: its title and the screen rectangle of its
// content, in the compositor's layout pixels.
struct ShownWindow {
    QString title;
    QRect rect;
};

// A desktop to run the trainer on, inside the X server the test runs under (a virtual one): an
// X11 window manager (openbox) on it, or a Wayland compositor (weston, sway) nested in it, whose
// X11 backend takes the clicks and keys sent to the X server as a person's would. What is shown
// and in which order is read from the window system itself: the X server's stacking under
// openbox, weston's scene graph, sway's tree, and the pixels of the screen.
class Desktop {
public:
    enum class Kind { Openbox, Weston, Sway };

    Desktop(Kind kind, QSize screen);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Starts the window manager or compositor; false, with the reason, when it cannot run here.
    bool start(QString* why);

    // Starts the trainer on the Qt platform named ("wayland", "xcb" for XWayland), or on the one
    // it chooses itself when none is named.
    void startTrainer(const QString& program, const QString& platform);
    bool trainerRunning() const;
    QString trainerOutput();

    // The windows on the screen, topmost first.
    QList<ShownWindow> windows() const;
    QImage screen() const;

    void click(QPoint point) const;
    void key(const QString& name) const;

    Kind kind() const { return kind_; }

private:
    QString runAs(QStringList& arguments) const;
    QList<ShownWindow> westonWindows() const;
    QList<ShownWindow> swayWindows() const;
    QList<ShownWindow> x11Windows() const;

    Kind kind_;
    QSize size_;
    QByteArray xDisplay_;
    // One connection to the X server for every question the test asks it.
    std::unique_ptr<XConnection> x_;
    QTemporaryDir runtime_;
    QString socket_;
    QString xwaylandDisplay_;
    bool unprivileged_ = false;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> trainer_;
};

} // namespace examtrainer::testing
