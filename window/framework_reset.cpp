/*
 * Puts the framework's globals back by plain assignment, window state first, then input, then
 * frame timing. Handles and pointers are only overwritten, nothing is destroyed or freed, so
 * whatever they refer to has to be released before the call.
 */
#include "window/framework_reset.h"

#include "imagebutton/button_names.h"
#include "imagebutton/hover_button.h"
#include "window/frame_rate.h"
#include "window/framework_state.h"

void ResetFrameworkState() {
  HWINDOW = nullptr;
  DCWINDOW = nullptr;
  RCWINDOW = nullptr;
  SETTYPECURSOR = SETTYPEICON = 0;
  CURSORFILE = ICONFILE = nullptr;
  SETTITLENAME = nullptr;
  WIDTH = HEIGHT = BITS = 0;
  FULLSCREEN = ACTIVE = false;
  PIXEL_FORMAT_FLAGS = 0;
  SHOWMENUBAR = false;
  CREATEMENUBAR = CREATEMOUSEMENU = nullptr;
  GETINPUTCOMMAND = nullptr;
  GETKEYDOWN = nullptr;
  SHOWSTATUSBAR = false;
  HSTATUS = AWND = nullptr;
  FILENAME = {};
  STATUSITEM = {};
  EDGES = {};
  MAXSTATUSITEM = 0;
  START = 0;
  FOGONOFF = false;
  OBJNULL = 0;
  WINDOWCLASSEX = WNDCLASSEXA{};
  BMPTYPE.clear();

  SETKEY = {};
  SETMX = SETMY = SETOMX = SETOMY = 0;
  LEFTMOUSEDOWN = LEFTMOUSEDOWN2 = RIGHTMOUSEDOWN = RIGHTMOUSEDOWN2 = false;
  MOUSEFREE = false;
  XCOORD = YCOORD = ZCOORD = 0;
  XROT = YROT = XROT2 = YROT2 = DEPTH = DEPTH2 = 0.0f;
  MPOS = TPOINT{};
  MSPEED = 0;

  FPSCOUNT = 0;
  // A factor in the reported rate: starting at 0, with no target set, every report would read 0.
  FORCEFPS = 1;
  ADDFORCEFPS = 0;
  VIEWFPS = false;
  ELAPSEDTIME = GETFRAMESRATE = 0;
}
