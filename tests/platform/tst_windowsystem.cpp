#include "catalogue/Backdrop.h"

#include <QGuiApplication>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

using namespace examtrainer;

namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The names of the states a window carries, as the window manager reads them.
QStringList netWmStates(WId window) {
    xcb_connection_t* c = connection();
    const QByteArray name("_NET_WM_STATE");
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, name.size(), name.constData()), nullptr),
        &std::free);
    if (!atom)
        return {};
    const ReplyPtr<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window), atom->atom,
                                                XCB_ATOM_ATOM, 0, 64),
                               nullptr),
        &std::free);
    if (!property)
        return {};
    QStringList names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
    for (int i = 0; i < xcb_get_property_value_length(property.get()) / 4; ++i) {
        const ReplyPtr<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr), &std::free);
        if (reply)
            names << QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                         xcb_get_atom_name_name_length(reply.get()));
    }
    return names;
}

} // namespace

// What the windows ask of a real X server, which the offscreen platform of the other suites
// cannot show. CTest runs this suite on a virtual display of its own.
class WindowSystemTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!connection())
            QSKIP("needs an X display");
    }

    // Switched to with Alt+Tab, the screen-sized backdrop would cover every other window.
    void theBackdropStaysOutOfTheTaskBarAndTheWindowSwitcher() {
        Backdrop backdrop;
        backdrop.coverScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        const QStringList states = netWmStates(backdrop.winId());
        QVERIFY2(states.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(states.join(' ')));
        QVERIFY2(states.contains("_NET_WM_STATE_SKIP_PAGER"), qPrintable(states.join(' ')));
    }
};

QTEST_MAIN(WindowSystemTest)
#include "tst_windowsystem.moc"
