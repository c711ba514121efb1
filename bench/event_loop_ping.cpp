// How soon a window's event loop answers: sends the window manager's
// _NET_WM_PING to a window again and again and times each answer (the toolkit
// answers on its event loop). Prints the round trips' median, 99th percentile
// and largest, in milliseconds. No window manager may run: it would take the
// answers, which go to the root window, for itself.
// Usage: event_loop_ping WINDOW-ID SECONDS [interval-ms]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: event_loop_ping WINDOW-ID SECONDS [interval-ms]\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const double seconds = std::atof(argv[2]);
    const int interval = argc > 3 ? std::atoi(argv[3]) : 5;
    Display* display = XOpenDisplay(nullptr);
    if (!display || !window || seconds <= 0) {
        std::fprintf(stderr, "event_loop_ping: no display, window or time\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // The toolkit answers to the root with the structure mask.
    XSelectInput(display, root, StructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    std::vector<double> trips;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    long serial = 0;
    int lost = 0;
    while (Clock::now() < end) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(ping);
        e.xclient.data.l[1] = ++serial; // the "time", here the ping's own number
        e.xclient.data.l[2] = static_cast<long>(window);
        const Clock::time_point sent = Clock::now();
        XSendEvent(display, window, False, NoEventMask, &e);
        XFlush(display);
        bool answered = false;
        while (!answered && millisecondsSince(sent) < 2000) {
            while (XPending(display)) {
                XEvent reply;
                XNextEvent(display, &reply);
                if (reply.type == ClientMessage && reply.xclient.window == root &&
                    static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
                    reply.xclient.data.l[1] == serial) {
                    trips.push_back(millisecondsSince(sent));
                    answered = true;
                }
            }
            if (!answered) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, 10);
            }
        }
        lost += !answered;
        poll(nullptr, 0, interval);
    }
    XCloseDisplay(display);
    if (trips.empty()) {
        std::fprintf(stderr, "event_loop_ping: no answer from 0x%lx\n", window);
        return 1;
    }
    std::sort(trips.begin(), trips.end());
    const auto at = [&trips](double q) {
        return trips[std::min(trips.size() - 1, static_cast<std::size_t>(q * trips.size()))];
    };
    std::printf(
        "%zu pings: median %.2f ms, 99th percentile %.2f ms, largest %.2f ms, %d unanswered\n",
        trips.size(), at(0.5), at(0.99), trips.back(), lost);
    return 0;
}
