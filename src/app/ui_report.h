// What the window's furniture shows, told line by line to a test that works the real window
// from outside with the mouse and the keyboard (the hidden option --report-ui). The drawing code
// records each pass; a pass whose picture is the same as the one before it has settled, and
// its changes since the last settled pass are told. So a reader never acts on a menu at the
// place it has in the pass before it settles, and every line is true of the window it then sees.
//
//   place KEY X Y enabled|disabled   a clickable thing's centre, window pixels
//   gone KEY                         it is no longer drawn
//   state menu=M dialog=D hover=H status=TEXT
//   ready                            once, in the first settled pass with the world loaded
//
// Keys: "menu:File" (a menu title, without its "&"), "item:32787" (a menu item), "button:32787"
// (a tool-bar button), "ok" (the OK button of the dialog open). M is the open menu's title and
// D the open dialog ("about", "aboutmaker", "quickhelp", "message"), H the key under the mouse;
// "-" for none. TEXT is the message pane's text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vavodor {

class UiReport {
 public:
  // A clickable thing of this pass: its rectangle x0, y0 to x1, y1 (window pixels).
  void Place(const std::string& key, float x0, float y0, float x1, float y1, bool enabled);
  void SetHovered(std::string key) { pass.hovered = std::move(key); }
  void SetOpenMenu(std::string title) { pass.menu = std::move(title); }
  void SetDialog(std::string name) { pass.dialog = std::move(name); }

  // Ends the pass with the message pane's text; the lines to tell (empty when the pass has not
  // settled or nothing changed). worldLoaded: the engine has loaded the world.
  std::string EndPass(std::string_view status, bool worldLoaded);

 private:
  struct Spot {
    int32_t x = 0;
    int32_t y = 0;
    bool enabled = true;
    bool operator==(const Spot&) const = default;
  };
  struct Picture {
    std::map<std::string, Spot> places;
    std::string menu;
    std::string dialog;
    std::string hovered;
    std::string status;
    bool operator==(const Picture&) const = default;
  };

  Picture pass;      // being recorded
  Picture previous;  // the pass before
  Picture told;      // the last settled picture, as told
  bool anyTold = false;
  bool readyTold = false;
};

}  // namespace vavodor
