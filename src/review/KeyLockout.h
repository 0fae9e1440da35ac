#pragma once

#include <QObject>
#include <initializer_list>

class QWidget;

namespace examtrainer {

class MessageService;

// The trainer is worked with the mouse: a key pressed in one of the main windows, or in one of
// their read-only text views, is answered with "The keyboard is currently disabled.". The other
// controls of those windows (buttons, drop-down lists, single-line boxes) take keys normally.
class KeyLockout : public QObject {
    Q_OBJECT
public:
    explicit KeyLockout(MessageService& messages, QObject* parent = nullptr);

    // Refuses keys pressed while window itself has the keyboard, and keys pressed in each of
    // views. The lockout lives as long as window.
    static void install(MessageService& messages, QWidget* window,
                        std::initializer_list<QWidget*> views = {});

    // One message for a key code that is not 0, modifier keys alone included.
    void refuseKeyPress(int keyCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageService& messages_;
};

} // namespace examtrainer
