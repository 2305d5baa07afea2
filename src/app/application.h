// The application object: the display-size state and its commands, the frame-rate counter, the
// music switch, the run counter and the one engine. It decides; the window system behind
// ShellHost (the SDL frame in the program, a fake in the tests) carries out. One exists for the
// life of the process. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/app_commands.h"
#include "app/command_state.h"
#include "app/display_size.h"
#include "app/frame_layout.h"
#include "app/frame_rate.h"
#include "app/music.h"
#include "app/screen_engine.h"
#include "app/settings.h"
#include "engine/keyboard_controls.h"

namespace vavodor {

// What the application needs of the window system.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  // The main frame's client area and bars; false while there is no main frame.
  virtual bool GetFrameLayout(FrameLayout& layout) const = 0;
  // Moves the view to the placement (client coordinates) and repaints it. True when its size
  // changed: the view's size handler then runs ApplyDisplaySize again.
  virtual bool MoveView(const ViewPlacement& placement) = 0;
  virtual uint32_t Milliseconds() const = 0;  // a wrapping millisecond counter
  // Exit: the frame is asked to close, as by its close box.
  virtual void CloseFrame() = 0;
  // About, About the maker or Quick Help.
  virtual void OpenDialog(CommandId command) = 0;
  virtual void SetWaitCursor(bool on) = 0;
};

class Application {
 public:
  // The first-run display defaults for the screen; nothing loaded.
  Application(ShellHost& host, MusicPlayer& player, int32_t screenWidth, int32_t screenHeight);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // From the display probe: Window mode needs the accelerated presentation.
  void SetWindowModeAllowed(bool allowed) { windowModeAllowed = allowed; }
  bool WindowModeAllowed() const { return windowModeAllowed; }

  // The world load, in two halves around the first-run message. ReadSettings takes the
  // "VavOdor" section; true when the first-run message is due (no normal exit yet).
  bool ReadSettings(SettingsStore& store);
  // Starts the music (when there is a device and music is on), loads engine from archiveName at
  // the rendered size the constructor chose and applies the stored display size. On failure the
  // engine is dropped, nothing is saved at exit, and the message says why.
  Status LoadWorld(std::unique_ptr<ScreenEngine> engine, const char* archiveName,
                   int32_t orientation, uint32_t seed);
  // At exit, only when the world was loaded: writes the settings with one more run and closes
  // the music. False when there was nothing to save.
  bool SaveSettings(SettingsStore& store);

  // The command-update rules, and the commands. A disabled or unknown command does nothing
  // (false).
  CommandState GetCommandState(CommandId command) const;
  bool OnCommand(CommandId command);

  // The frame changed size: its area between the bars (which limits Bigger) follows.
  void OnFrameSized(const FrameLayout& layout);
  // The view changed size.
  void OnViewSized() { ApplyDisplaySize(); }
  // Fits the rendered size to the frame, resizes the engine, places the view and restarts the
  // frame-rate measurement.
  void ApplyDisplaySize();
  // The displayed size from the rendered size, and the view centred at it.
  void PlaceView();

  // Once per presented frame.
  void CountFrame() { fpsCounter.CountFrame(host.Milliseconds()); }
  // "%i x %i  (%s)" with the displayed size and "High" or "Low".
  std::string SizePaneText() const;
  std::string FpsText() const { return FpsPaneText(fpsCounter.Fps()); }

  // Null until LoadWorld has succeeded.
  ScreenEngine* GetEngine() const { return engine.get(); }
  const DisplayModel& Display() const { return display; }
  DisplayModel& Display() { return display; }
  const FpsCounter& Fps() const { return fpsCounter; }
  Music& GetMusic() { return music; }
  const AppSettings& Settings() const { return settings; }
  const Rect& ViewArea() const { return viewArea; }
  KeyboardControls& Keyboard() { return keyboard; }

 private:
  void ToggleMusic();

  ShellHost& host;
  int32_t screenWidth;
  int32_t screenHeight;
  DisplayModel display;
  FpsCounter fpsCounter;
  Music music;
  AppSettings settings;
  Rect viewArea;  // the frame's area between the bars, client coordinates
  bool windowModeAllowed = false;
  KeyboardControls keyboard;
  int32_t placeDepth = 0;  // nesting of PlaceView through the view's size handler
  std::unique_ptr<ScreenEngine> engine;
};

}  // namespace vavodor
