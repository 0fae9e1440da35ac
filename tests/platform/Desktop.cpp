/*
 * Runs a nested desktop for tests (openbox on the X display, or weston or sway drawing into it
 * through their X11 backends), starts the trainer on it, and then reads and drives what is shown.
 * start() must succeed before startTrainer(), and each of them fills shared state that later calls
 * read: the runtime folder, socket_, xwaylandDisplay_ and unprivileged_. windows() picks an X11,
 * weston scene-graph or sway IPC reader by kind, and each lists windows topmost first. Input is
 * sent with xdotool, and screen() grabs pixels; both act on the outer X display through the one
 * xcb connection made at construction. The destructor stops the trainer and then the server.
 */
#include "Desktop.h"

#include "platform/DataRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace examtrainer::testing {

// Owns one xcb connection to the named display and disconnects it when destroyed; ok() is false
// when the connection is null or in error.
struct XConnection {
    explicit XConnection(const QByteArray& display)
        : c(xcb_connect(display.constData(), nullptr)) {}
    ~XConnection() { xcb_disconnect(c); }
    bool ok() const { return c && !xcb_connection_has_error(c); }
    // Takes the root of the first screen in the setup, because no screen number is requested from
    // xcb_connect.
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }
    xcb_connection_t* c;
};

namespace {

// The wait in milliseconds for a server to come up, and also for sway to report its XWayland
// display.
constexpr int kStartTimeoutMs = 20000;

// xcb replies are allocated with malloc and freed with std::free; a failed request yields a null
// reply, which every caller checks before use.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// only_if_exists is 0, so the atom is created if it is absent; a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The title as a window manager reads it: the UTF-8 one of the window manager hints, or the old
// one of the protocol.
QString windowName(xcb_connection_t* c, xcb_window_t window) {
    // The length is counted in 32-bit units, so at most 1024 bytes of a title are read; both
    // properties are decoded as UTF-8.
    for (const xcb_atom_t property : {atom(c, "_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        const ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr),
            &std::free);
        // An absent or empty property falls through to the next one, so a window with only WM_NAME
        // still gets its title.
        if (reply && reply->type != XCB_NONE && xcb_get_property_value_length(reply.get()) > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
    }
    // An empty result means the window has no title; callers skip such windows.
    return QString();
}

// The X server lists children bottom to top in stacking order; a failed query gives an empty list,
// not an error.
std::vector<xcb_window_t> children(xcb_connection_t* c, xcb_window_t window) {
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    if (!tree)
        return {};
    const xcb_window_t* list = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(list, list + xcb_query_tree_children_length(tree.get()));
}

// Viewable means the window is mapped and so are all its ancestors; a failed request counts as not
// viewable.
bool viewable(xcb_connection_t* c, xcb_window_t window) {
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The size comes from the geometry, and the position from translating the window's origin into
// root coordinates, so nested windows get absolute positions; if either request fails the result
// is a null QRect.
QRect rootRect(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    const ReplyPtr<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0),
                                        nullptr),
        &std::free);
    if (!geometry || !origin)
        return QRect();
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// The first argument is the program and the rest are its arguments, so the list must not be empty.
// The call waits up to 10 s and returns whatever stdout holds then, whether or not the program
// finished or succeeded.
QString output(QProcess& process, const QStringList& arguments,
               const QProcessEnvironment& environment) {
    process.setProcessEnvironment(environment);
    process.start(arguments.first(), arguments.mid(1));
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Walks sway's get_tree JSON. A leaf is a con or floating_con with no child nodes and a pid; its
// on-screen rect is the container rect shifted by window_rect. For example, rect (0,0) with
// window_rect x=2, y=24, 800x576 gives QRect(2,24,800,576).
void collectSway(const QJsonObject& node, QList<ShownWindow>& tiled, QList<ShownWindow>& floating,
                 bool inFloating) {
    const QJsonArray nodes = node[QStringLiteral("nodes")].toArray();
    const QJsonArray floats = node[QStringLiteral("floating_nodes")].toArray();
    const QString type = node[QStringLiteral("type")].toString();
    if ((type == QLatin1String("con") || type == QLatin1String("floating_con")) &&
        nodes.isEmpty() && floats.isEmpty() && node.contains(QStringLiteral("pid"))) {
        const QJsonObject r = node[QStringLiteral("rect")].toObject();
        const QJsonObject w = node[QStringLiteral("window_rect")].toObject();
        ShownWindow shown{node[QStringLiteral("name")].toString(),
                          QRect(r[QStringLiteral("x")].toInt() + w[QStringLiteral("x")].toInt(),
                                r[QStringLiteral("y")].toInt() + w[QStringLiteral("y")].toInt(),
                                w[QStringLiteral("width")].toInt(),
                                w[QStringLiteral("height")].toInt())};
        (inFloating ? floating : tiled).append(shown);
        return;
    }
    // Tiled children inherit inFloating, so leaves inside a floating container land in the
    // floating list.
    for (const QJsonValue child : nodes)
        collectSway(child.toObject(), tiled, floating, inFloating);
    // Later floating containers are drawn over earlier ones: topmost first, they are reversed.
    QList<ShownWindow> above;
    for (const QJsonValue child : floats)
        collectSway(child.toObject(), tiled, above, true);
    // Floats A then B become [B, A]; they are put ahead of the floating windows already collected,
    // keeping the topmost first.
    std::reverse(above.begin(), above.end());
    floating = above + floating;
}

// A sanitizer build names its suppression files by their place in the checkout, where another
// user may not enter either: for a trainer run as another user they are copied beside it.
void copySuppressions(QProcessEnvironment& environment, const QDir& runtime) {
    // Captures the path after suppressions= up to the next colon, which separates sanitizer
    // options.
    static const QRegularExpression named(QStringLiteral("suppressions=([^:]+)"));
    for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        QString options = environment.value(QLatin1String(variable));
        const QRegularExpressionMatch match = named.match(options);
        if (!match.hasMatch())
            continue;
        const QString copy =
            runtime.filePath(QString::fromLatin1(variable).toLower() + QStringLiteral(".supp"));
        // QFile::copy does not overwrite, so an old copy is removed first.
        QFile::remove(copy);
        QFile::copy(match.captured(1), copy);
        // Made readable by others so that nobody can read it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        // Only the captured path is replaced, so other options stay as they were:
        // halt_on_error=1:suppressions=/src/a.supp keeps halt_on_error and points to the runtime
        // copy.
        options.replace(match.capturedStart(1), match.capturedLength(1), copy);
        environment.insert(QLatin1String(variable), options);
    }
}

} // namespace

// The X connection is opened here even when DISPLAY is empty; start() reports that case.
// unprivileged_ is true only if chown exits with status 0.
Desktop::Desktop(Kind kind, QSize screen)
    : kind_(kind), size_(screen), xDisplay_(qgetenv("DISPLAY")),
      x_(std::make_unique<XConnection>(xDisplay_)) {
    // sway refuses to run as root; it and the trainer on it run as nobody, in a runtime folder
    // of nobody's. The folder just made is the test's own: its owner tells who runs the test.
    if (kind_ == Kind::Sway && QFileInfo(runtime_.path()).ownerId() == 0)
        unprivileged_ = QProcess::execute(QStringLiteral("chown"),
                                          {QStringLiteral("nobody:nogroup"), runtime_.path()}) == 0;
}

// The trainer is stopped before its server. Each process gets 5 s to terminate and then 5 s more
// after a kill.
Desktop::~Desktop() {
    for (std::unique_ptr<QProcess>* process : {&trainer_, &server_}) {
        if (*process && (*process)->state() != QProcess::NotRunning) {
            (*process)->terminate();
            if (!(*process)->waitForFinished(5000)) {
                (*process)->kill();
                (*process)->waitForFinished(5000);
            }
        }
    }
}

// Edits arguments in place and returns the program to start. For example, {"sway","-c",f} returns
// "setpriv" and leaves {"--reuid=nobody", …, "--", "sway", "-c", f}; without privileges dropped,
// it returns "sway" and leaves {"-c", f}.
QString Desktop::runAs(QStringList& arguments) const {
    if (unprivileged_)
        arguments =
            QStringList{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"} +
            arguments;
    return arguments.takeFirst();
}

// On success the server is ready for clients, socket_ is set for weston and sway, and
// xwaylandDisplay_ is set for weston and sway.
bool Desktop::start(QString* why) {
    if (xDisplay_.isEmpty() || !x_->ok()) {
        *why = QStringLiteral("no X server to nest in");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sockets and the sway IPC socket are created in the runtime folder, which the readiness
    // checks below list.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(xDisplay_));
    // Removed so the server does not see an inherited Wayland session.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QStringList arguments;
    const QString width = QString::number(size_.width());
    const QString height = QString::number(size_.height());
    switch (kind_) {
    case Kind::Openbox:
        // openbox manages windows on the outer X display itself, so it needs no socket.
        arguments = {"openbox", "--sm-disable"};
        break;
    case Kind::Weston: {
        QFile config(runtime_.filePath(QStringLiteral("weston.ini")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("[core]\nxwayland=true\nidle-time=0\n"
                     "[shell]\npanel-position=none\nbackground-color=0xff303030\nlocking=false\n"
                     "animation=none\nclose-animation=none\nstartup-animation=none\n"
                     "focus-animation=none\n");
        config.close();
        // A fixed socket name, checked for readiness in the runtime folder and handed to the
        // trainer as WAYLAND_DISPLAY.
        socket_ = QStringLiteral("examtrainer-weston");
        arguments = {"weston",
                     "--debug",
                     "--backend=x11-backend.so",
                     "--use-pixman",
                     "--width=" + width,
                     "--height=" + height,
                     "--socket=" + socket_,
                     "--config=" + config.fileName()};
        break;
    }
    case Kind::Sway: {
        QFile config(runtime_.filePath(QStringLiteral("sway.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("output * bg #303030 solid_color\noutput * mode %1x%2\n")
                         .arg(width, height)
                         .toUtf8());
        config.close();
        // Readable by others so that sway, run as nobody, can read its configuration.
        config.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        environment.insert(QStringLiteral("HOME"), runtime_.path());
        // wlroots settings: the X11 backend with one output, the pixman software renderer, and no
        // need for input devices.
        environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("x11"));
        environment.insert(QStringLiteral("WLR_X11_OUTPUTS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        arguments = {"sway", "-c", config.fileName()};
        break;
    }
    }
    server_ = std::make_unique<QProcess>();
    // Merged channels let readAll in ready() gather stderr too, where the server's log lines
    // appear.
    server_->setProcessChannelMode(QProcess::MergedChannels);
    server_->setProcessEnvironment(environment);
    const QString program = runAs(arguments);
    server_->start(program, arguments);
    if (!server_->waitForStarted(5000)) {
        *why = program + QStringLiteral(" does not start");
        return false;
    }

    QByteArray log;
    // Returns true as soon as the server has exited too, so the wait ends early; the caller then
    // tells exit from readiness by the process state.
    auto ready = [&]() -> bool {
        log += server_->readAll();
        if (server_->state() == QProcess::NotRunning)
            return true;
        switch (kind_) {
        // openbox is ready once the root names a supporting window: one window ID of 4 bytes.
        case Kind::Openbox: {
            const XConnection& x = *x_;
            const ReplyPtr<xcb_get_property_reply_t> check(
                xcb_get_property_reply(x.c,
                                       xcb_get_property(x.c, 0, x.root(),
                                                        atom(x.c, "_NET_SUPPORTING_WM_CHECK"),
                                                        XCB_ATOM_WINDOW, 0, 1),
                                       nullptr),
                &std::free);
            return check && xcb_get_property_value_length(check.get()) == 4;
        }
        case Kind::Weston: {
            // Takes the XWayland display from weston's log, for example ":1"; readiness also needs
            // the Wayland socket file.
            const QRegularExpressionMatch display =
                QRegularExpression(QStringLiteral("listening on display (:\\d+)"))
                    .match(QString::fromUtf8(log));
            if (display.hasMatch())
                xwaylandDisplay_ = display.captured(1);
            return display.hasMatch() && QFile::exists(runtime_.filePath(socket_));
        }
        case Kind::Sway: {
            // QDir::System is needed to list sockets. The last wayland-* name that is not a lock
            // file becomes socket_, and sway is ready once an IPC socket also exists.
            const QStringList sockets =
                QDir(runtime_.path())
                    .entryList({QStringLiteral("wayland-*")}, QDir::System | QDir::Files);
            for (const QString& name : sockets) {
                if (!name.endsWith(QLatin1String(".lock")))
                    socket_ = name;
            }
            return !socket_.isEmpty() &&
                   !QDir(runtime_.path())
                        .entryList({QStringLiteral("sway-ipc.*")}, QDir::System)
                        .isEmpty();
        }
        }
        return false;
    };
    // The failure message carries the last 600 characters of the server log.
    if (!QTest::qWaitFor(ready, kStartTimeoutMs) || server_->state() == QProcess::NotRunning) {
        *why = program + QStringLiteral(" did not come up: ") + QString::fromUtf8(log).right(600);
        return false;
    }
    if (kind_ == Kind::Weston) {
        // weston's X11 backend moves its pointer by the X pointer's motion from where it first
        // saw it, not to where it is: a pointer that stood anywhere but the corner when weston
        // started would click that far off. Pushed into the corner, where weston's pointer
        // stops too, the two meet.
        xdotool({"mousemove", "8", "8"});
        xdotool({"mousemove", "0", "0"});
    }
    if (kind_ == Kind::Sway) {
        // The X11 display of sway's XWayland, which it gives the programs it starts.
        const QString file = runtime_.filePath(QStringLiteral("xwayland-display"));
        QProcess swaymsg;
        output(swaymsg,
               {"swaymsg", "-s",
                runtime_.filePath(QDir(runtime_.path())
                                      .entryList({QStringLiteral("sway-ipc.*")}, QDir::System)
                                      .first()),
                "exec", "printf %s \"$DISPLAY\" > " + file},
               environment);
        if (!QTest::qWaitFor([&] { return QFileInfo(file).size() > 0; }, kStartTimeoutMs)) {
            *why = QStringLiteral("sway does not tell its XWayland display");
            return false;
        }
        QFile display(file);
        if (display.open(QIODevice::ReadOnly))
            xwaylandDisplay_ = QString::fromUtf8(display.readAll());
    }
    return true;
}

// Call only after start() has succeeded. QT_QPA_PLATFORM is cleared and set again only for weston
// or sway with a non-empty platform; an empty one lets Qt choose. DISPLAY points to XWayland
// there, so an xcb platform runs through it.
void Desktop::startTrainer(const QString& program, const QString& platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    if (kind_ == Kind::Openbox) {
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(xDisplay_));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    } else {
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
        environment.insert(QStringLiteral("DISPLAY"), xwaylandDisplay_);
        if (!platform.isEmpty())
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
    // The test's tree is its own process's data root, which no child inherits.
    environment.insert(QStringLiteral("EXAMTRAINER_DATA_ROOT"), examtrainer::dataRootFolder());
    // A HOME that nobody can write to.
    if (unprivileged_)
        environment.insert(QStringLiteral("HOME"), runtime_.path());
    trainer_ = std::make_unique<QProcess>();
    trainer_->setProcessChannelMode(QProcess::MergedChannels);
    // The build may lie in a folder only its owner can enter (a clone in root's home): the
    // trainer run as another user starts from a copy in the runtime folder.
    QString runnable = program;
    if (unprivileged_) {
        copySuppressions(environment, QDir(runtime_.path()));
        // The copy replaces any earlier one and is made executable by others.
        runnable = runtime_.filePath(QStringLiteral("examtrainer"));
        QFile::remove(runnable);
        QFile::copy(program, runnable);
        QFile::setPermissions(runnable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther);
    }
    trainer_->setProcessEnvironment(environment);
    QStringList arguments{runnable};
    const QString command = runAs(arguments);
    trainer_->start(command, arguments);
    // A failed start is not reported here; trainerRunning() shows it.
    trainer_->waitForStarted(5000);
}

bool Desktop::trainerRunning() const {
    return trainer_ && trainer_->state() == QProcess::Running;
}

// readAll consumes what it returns, so each call gives only the output produced since the last
// one.
QString Desktop::trainerOutput() {
    return trainer_ ? QString::fromUtf8(trainer_->readAll()) : QString();
}

// Every reader returns windows topmost first.
QList<ShownWindow> Desktop::windows() const {
    switch (kind_) {
    case Kind::Openbox:
        return x11Windows();
    case Kind::Weston:
        return westonWindows();
    case Kind::Sway:
        return swayWindows();
    }
    return {};
}

// Yields one entry per viewable top-level, taking the first of the frame or its direct children
// that has a title and is viewable; deeper descendants are not searched.
QList<ShownWindow> Desktop::x11Windows() const {
    const XConnection& x = *x_;
    QList<ShownWindow> shown;
    // The X server lists the root's children from the bottom up; a window manager puts each
    // window in a frame of its own.
    const std::vector<xcb_window_t> stack = children(x.c, x.root());
    for (auto top = stack.rbegin(); top != stack.rend(); ++top) {
        if (!viewable(x.c, *top))
            continue;
        std::vector<xcb_window_t> candidates{*top};
        for (xcb_window_t child : children(x.c, *top))
            candidates.push_back(child);
        for (xcb_window_t candidate : candidates) {
            const QString name = windowName(x.c, candidate);
            if (!name.isEmpty() && viewable(x.c, candidate)) {
                shown.append({name, rootRect(x.c, x.root(), candidate)});
                break;
            }
        }
    }
    return shown;
}

// Parses weston-debug's scene-graph text. A View line naming a top-level window, and not
// mentioning background, starts an entry with a null rect; a following position line sets the
// rect, and a later opaque line replaces it.
QList<ShownWindow> Desktop::westonWindows() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    QProcess debug;
    const QString graph = output(debug, {"weston-debug", "scene-graph"}, environment);
    // Layers and the views in each are listed from the top down. A view of the X11 windows of
    // XWayland includes the frame weston draws around them; its opaque part is the window.
    static const QRegularExpression view(QStringLiteral("top-level window '(.*)'"));
    static const QRegularExpression position(
        QStringLiteral("position: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)"));
    static const QRegularExpression opaque(
        QStringLiteral("opaque: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)"));
    QList<ShownWindow> shown;
    bool inView = false;
    for (const QString& line : graph.split(QLatin1Char('\n'))) {
        // The end corners are exclusive: (10,20) -> (110,220) becomes QRect((10,20),(109,219)),
        // which is 100x200.
        auto rect = [](const QRegularExpressionMatch& m) {
            return QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()),
                         QPoint(m.captured(3).toInt() - 1, m.captured(4).toInt() - 1));
        };
        if (line.contains(QLatin1String("View "))) {
            const QRegularExpressionMatch title = view.match(line);
            // Lines that follow a View line without a top-level title are ignored until the next
            // View line.
            inView = title.hasMatch() && !line.contains(QLatin1String("background"));
            if (inView)
                shown.append({title.captured(1), QRect()});
        } else if (inView) {
            if (const QRegularExpressionMatch m = position.match(line); m.hasMatch())
                shown.last().rect = rect(m);
            else if (const QRegularExpressionMatch o = opaque.match(line);
                     o.hasMatch() && line.contains(QLatin1String("opaque: (")))
                shown.last().rect = rect(o);
        }
    }
    return shown;
}

// Returns nothing if sway has no IPC socket; unparsable output gives an empty JSON object and so
// an empty list.
QList<ShownWindow> Desktop::swayWindows() const {
    const QStringList ipc =
        QDir(runtime_.path()).entryList({QStringLiteral("sway-ipc.*")}, QDir::System);
    if (ipc.isEmpty())
        return {};
    QProcess swaymsg;
    const QString tree =
        output(swaymsg, {"swaymsg", "-s", runtime_.filePath(ipc.first()), "-t", "get_tree"},
               QProcessEnvironment::systemEnvironment());
    QList<ShownWindow> tiled;
    QList<ShownWindow> floating;
    collectSway(QJsonDocument::fromJson(tree.toUtf8()).object(), tiled, floating, false);
    // sway draws every floating window over the tiled ones.
    return floating + tiled;
}

// Grabs the outer X root from (0,0) at the desktop size and expects 32 bits per pixel. An 800x600
// grab needs at least 1,920,000 bytes, or a null image is returned. The pixels are copied because
// the reply is freed on return.
QImage Desktop::screen() const {
    const XConnection& x = *x_;
    const ReplyPtr<xcb_get_image_reply_t> image(
        xcb_get_image_reply(x.c,
                            xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.root(), 0, 0,
                                          static_cast<uint16_t>(size_.width()),
                                          static_cast<uint16_t>(size_.height()), ~0u),
                            nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < size_.width() * size_.height() * 4)
        return QImage();
    return QImage(xcb_get_image_data(image.get()), size_.width(), size_.height(), size_.width() * 4,
                  QImage::Format_RGB32)
        .copy();
}

// Always targets the outer X display, so input enters openbox windows, or the window of a nested
// compositor that forwards it.
void Desktop::xdotool(const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(xDisplay_));
    output(process, QStringList{QStringLiteral("xdotool")} + arguments, environment);
}

void Desktop::click(QPoint point) const {
    // The pointer arrives before the button goes down, as a hand's would: a compositor gives
    // the pointer to the surface under it when it moves there.
    xdotool({"mousemove", QString::number(point.x()), QString::number(point.y())});
    xdotool({"click", "1"});
}

// Moves there first, then sends two button-1 clicks 80 ms apart.
void Desktop::doubleClick(QPoint point) const {
    xdotool({"mousemove", QString::number(point.x()), QString::number(point.y())});
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
}

// Moves in 8 steps 30 ms apart while the button is held. For example, (0,0) to (80,40) passes
// (10,5), (20,10) and so on up to (80,40).
void Desktop::drag(QPoint from, QPoint to) const {
    xdotool({"mousemove", QString::number(from.x()), QString::number(from.y())});
    xdotool({"mousedown", "1"});
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        const QPoint at = from + (to - from) * step / kSteps;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(30);
    }
    xdotool({"mouseup", "1"});
}

void Desktop::key(const QString& name) const {
    xdotool({"key", name});
}

// Searches the root's children bottom up, each with its direct children. It returns the first
// window whose title matches exactly, with its top-level, or {0, 0} if none matches.
std::pair<uint32_t, uint32_t> Desktop::x11Window(const QString& title) const {
    const XConnection& x = *x_;
    for (const xcb_window_t top : children(x.c, x.root())) {
        std::vector<xcb_window_t> candidates{top};
        for (xcb_window_t child : children(x.c, top))
            candidates.push_back(child);
        for (xcb_window_t candidate : candidates) {
            if (windowName(x.c, candidate) == title)
                return {candidate, top};
        }
    }
    return {0, 0};
}

// Reads up to 64 atoms of _NET_WM_STATE and strips the prefix, so _NET_WM_STATE_MAXIMIZED_VERT
// becomes MAXIMIZED_VERT. It gives an empty list for an unknown title or a property not in 32-bit
// format.
QStringList Desktop::states(const QString& title) const {
    const XConnection& x = *x_;
    const xcb_window_t window = x11Window(title).first;
    if (!window)
        return {};
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            x.c, xcb_get_property(x.c, 0, window, atom(x.c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
            nullptr),
        &std::free);
    QStringList names;
    if (!reply || reply->format != 32)
        return names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the number of atoms.
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
        const ReplyPtr<xcb_get_atom_name_reply_t> name(
            xcb_get_atom_name_reply(x.c, xcb_get_atom_name(x.c, atoms[i]), nullptr), &std::free);
        if (name)
            names << QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                         xcb_get_atom_name_name_length(name.get()))
                         .remove(QStringLiteral("_NET_WM_STATE_"));
    }
    return names;
}

void Desktop::activate(const QString& title) const {
    // An unknown title passes window 0 to xdotool.
    xdotool({"windowactivate", QString::number(x11Window(title).first)});
}

// The rect of the top-level, which is the window manager's frame, not the titled client window; an
// unknown title gives a null QRect.
QRect Desktop::frame(const QString& title) const {
    const auto [window, top] = x11Window(title);
    return top ? rootRect(x_->c, x_->root(), top) : QRect();
}

} // namespace examtrainer::testing
