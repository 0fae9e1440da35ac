#include "WindowSystemFill.h"

#include <QWidget>

#ifdef EXAMTRAINER_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace examtrainer {

#ifdef EXAMTRAINER_HAVE_XCB

namespace {
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// 8-bit colour channels as X wants them, in 16 bits.
uint16_t channel(int value) {
    return static_cast<uint16_t>(value * 0x101);
}
} // namespace

bool fillByWindowSystem(QWidget* window, const QColor& colour) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());

    // The pixel value of the colour in the window's own colormap, whatever its visual.
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), nullptr));
    if (!attributes)
        return false;
    const ReplyPtr<xcb_alloc_color_reply_t> pixel(xcb_alloc_color_reply(
        connection,
        xcb_alloc_color(connection, attributes->colormap, channel(colour.red()),
                        channel(colour.green()), channel(colour.blue())),
        nullptr));
    if (!pixel)
        return false;

    const uint32_t value = pixel->pixel;
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &value);
    xcb_clear_area(connection, 0, id, 0, 0, 0, 0);
    xcb_flush(connection);
    // The X server now clears every exposed part of the window to the colour; painting it as
    // well would only cost the window's full-size image.
    window->setUpdatesEnabled(false);
    return true;
}

#else

bool fillByWindowSystem(QWidget*, const QColor&) {
    return false;
}

#endif

} // namespace examtrainer
