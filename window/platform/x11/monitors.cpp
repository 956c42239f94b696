// The desktop's monitors as the X server reports them: RandR 1.5 monitors, Xinerama heads, or
// the whole root window. Read on first use, and again after the server reports a change (a
// monitor plugged in or out, the screen resized, a monitor defined or removed).

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "window/platform/x11/internal.h"

namespace {

MonitorWatch& Watch() {
  return X11().monitors;
}

bool IsMonitorChange(const XEvent& event) {
  if (event.type == ConfigureNotify &&
      event.xconfigure.window == DefaultRootWindow(event.xconfigure.display))
    return true;
  const int base = Watch().randr_event_base;
  return base >= 0 && (event.type == base + RRScreenChangeNotify || event.type == base + RRNotify);
}

Bool MonitorChangeInQueue(Display*, XEvent* event, XPointer) {
  return IsMonitorChange(*event) ? True : False;
}

void NoteChange(XEvent& event) {
  // Keeps Xlib's own idea of the screen's size in step.
  XRRUpdateConfiguration(&event);
  Watch().read = false;
}

// Asks the server to report every change of the monitors: the root window's own configuration
// (a new screen size; a monitor defined or removed), and RandR's screen, CRTC and output changes.
void StartWatching(Display* display, Window root) {
  MonitorWatch& watch = Watch();
  watch.watching = true;
  XSelectInput(display, root, StructureNotifyMask);
  int error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &watch.randr_event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor)) {
    watch.randr_event_base = -1;
    return;
  }
  int mask = RRScreenChangeNotifyMask;
  if (major > 1 || minor >= 2) mask |= RRCrtcChangeNotifyMask | RROutputChangeNotifyMask;
  XRRSelectInput(display, root, mask);
  watch.randr_monitors = major > 1 || minor >= 5;
}

std::vector<RootMonitor> RandRMonitors(Display* display, Window root) {
  std::vector<RootMonitor> monitors;
  if (!Watch().randr_monitors) return monitors;
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
  for (int i = 0; i < count; ++i)
    monitors.push_back(
        RootMonitor{info[i].x, info[i].y, info[i].width, info[i].height, info[i].primary != 0});
  if (info != nullptr) XRRFreeMonitors(info);
  return monitors;
}

std::vector<RootMonitor> XineramaHeads(Display* display) {
  std::vector<RootMonitor> heads;
  int event_base = 0, error_base = 0;
  if (!XineramaQueryExtension(display, &event_base, &error_base) || !XineramaIsActive(display))
    return heads;
  int count = 0;
  XineramaScreenInfo* info = XineramaQueryScreens(display, &count);
  for (int i = 0; i < count; ++i)
    heads.push_back(
        RootMonitor{info[i].x_org, info[i].y_org, info[i].width, info[i].height, false});
  if (info != nullptr) XFree(info);
  return heads;
}

void ReadMonitors(Display* display) {
  MonitorWatch& watch = Watch();
  const Window root = DefaultRootWindow(display);
  if (!watch.watching) StartWatching(display, root);
  // The root window's size as the server has it now (Xlib's copy may be older).
  Window unused_root = None;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(display, root, &unused_root, &x, &y, &width, &height, &border, &depth);
  const std::vector<RootMonitor> randr = RandRMonitors(display, root);
  const std::vector<RootMonitor> heads = XineramaHeads(display);
  watch.layout = MakeMonitorLayout(randr, heads, static_cast<std::int32_t>(width),
                                   static_cast<std::int32_t>(height));
  watch.read = true;
}

const MonitorLayout& LayoutRead(Display* display) {
  if (!Watch().read) ReadMonitors(display);
  return Watch().layout;
}

}  // namespace

const MonitorLayout& Monitors() {
  static const MonitorLayout kNoDisplay{};
  Display* display = PlatformDisplay();
  if (display == nullptr) return kNoDisplay;
  // The changes the server has reported so far count, even before the event pump sees them.
  XEvent event;
  while (Watch().watching && XCheckIfEvent(display, &event, MonitorChangeInQueue, nullptr))
    NoteChange(event);
  return LayoutRead(display);
}

const MonitorLayout& MonitorsInEventOrder() {
  Display* display = PlatformDisplay();
  return display != nullptr ? LayoutRead(display) : Monitors();
}

bool TakeMonitorChange(XEvent& event) {
  if (!IsMonitorChange(event)) return false;
  NoteChange(event);
  return true;
}

TPOINT ScreenPoint(std::int32_t root_x, std::int32_t root_y) {
  return ScreenFromRoot(Monitors(), root_x, root_y);
}

TPOINT RootPoint(std::int32_t screen_x, std::int32_t screen_y) {
  return RootFromScreen(Monitors(), screen_x, screen_y);
}
