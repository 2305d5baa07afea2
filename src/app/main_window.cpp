#include "app/main_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_strings.h"
#include "app/application.h"
#include "app/data_folder.h"
#include "app/dialogs_ui.h"
#include "app/editor_host.h"
#include "app/editor_menu.h"
#include "app/editor_menu_ui.h"
#include "app/editor_strings.h"
#include "app/embedded_resources.h"
#include "app/frame_ui.h"
#include "app/ini_settings_store.h"
#include "app/keyboard_poll.h"
#include "app/menu_resources.h"
#include "app/png_file.h"
#include "app/sdl_music_player.h"
#include "app/title_resource.h"
#include "app/ui_report.h"
#include "app/ui_textures.h"
#include "app/view_presenter.h"
#include "display/display_probe.h"
#include "display/display_surface.h"
#include "display/identity_palette.h"
#include "display/presenter_gl.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kNoteMs = 4000;          // how long a status-bar note stays
constexpr int32_t kInitialMenuHeight = 19;  // the default font's menu bar; measured later
constexpr const char* kNoDisplayHint =
    "vavodor: no display to open a window on; run it under xvfb-run "
    "(xvfb-run -a vavodor ...), or make pictures without a window with vavodor-render";

void ReportError(const std::string& text) {
  std::fprintf(stderr, "vavodor: %s\n", text.c_str());
}

// The folders where the world is looked for when the command line names none.
std::vector<fs::path> DefaultDataFolders() {
  fs::path programFolder;
  if (char* base = SDL_GetBasePath()) {
    programFolder = base;
    SDL_free(base);
  }
  return DataFolderCandidates(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), programFolder);
}

int64_t Microseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The rectangle x, y, width, height of the window (window pixels, top-left origin) as RGBA rows,
// top first, read from the back buffer.
std::vector<uint8_t> ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t drawableHeight) {
  std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(x, drawableHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
               bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  const size_t row = size_t(width) * 4;
  for (int32_t r = 0; r < height; ++r) {
    std::copy_n(bottomUp.data() + size_t(height - 1 - r) * row, row,
                topDown.data() + size_t(r) * row);
  }
  return topDown;
}

enum class LoadStage {
  kPosted,        // the window is up; the world loads after the first picture
  kFirstRunNote,  // waiting for the first-run message to be closed
  kDone,          // loaded
  kFailed,        // the world did not load: the program ends once its message is closed
};

class MainWindow : public ShellHost, public EditorUiHost {
 public:
  explicit MainWindow(const AppOptions& options) : options(options) {}
  ~MainWindow() override;

  int Run();

  bool GetFrameLayout(FrameLayout& layout) const override;
  bool MoveView(const ViewPlacement& placement) override;
  uint32_t Milliseconds() const override { return SDL_GetTicks(); }
  void CloseFrame() override { RequestClose(); }
  void OpenDialog(CommandId command) override { dialogs.Open(command); }
  void SetWaitCursor(bool on) override;

  // The editor's message boxes and status bar.
  void ShowMessage(const std::string& text) override {
    ShowMessage(text, MessageIcon::kExclamation);
  }
  void AskYesNo(const std::string& question, std::function<void(bool yes)> answered) override;
  bool MessageOpen() const override { return dialogs.MessageOpen(); }
  void DrawNestedMessages() override { dialogs.DrawMessages(); }
  void StatusNote(const std::string& text) override { Note(text); }
  UiTrace& Trace() override { return trace; }

 private:
  bool StartUp();
  bool OpenWindow(int32_t screenWidth, int32_t screenHeight);
  void LoadResources();
  void PumpEvents();
  void HandleKey(const SDL_KeyboardEvent& key);
  void RunCommand(CommandId command);
  // The editor's keys that are no accelerators: Enter selects, Escape clears. True when used.
  bool HandleEditorKey(const SDL_KeyboardEvent& key);
  void HandleClick(const SDL_MouseButtonEvent& button);
  // A command from a key, the menu or the tool bar: the editor's to the editor, the others to
  // the application object.
  void Dispatch(CommandId command);
  CommandState CommandStateOf(CommandId command) const;
  // Exit or the close box: with unsaved edits, asks first.
  void RequestClose();
  // A question box; an unattended run answers it with unattendedAnswer at once.
  void Ask(const std::string& text, std::vector<std::string> buttons,
           std::function<void(int32_t)> answered, int32_t unattendedAnswer);
  // The rectangle the view's picture takes in the window, and the canvas it shows.
  ViewPicture CurrentPicture() const;
  // Nothing may be selected in the view: a dialog, a message or a menu is open.
  bool InterfaceBusy() const;
  void OnFrameSized();
  void AdvanceLoad();
  void FinishLoad();
  void WarnIfSettingsAreLost();
  void StepWorld();
  // The engine whose world steps and draws a frame this time round the loop: none while there
  // is no world or a dialog is open.
  ScreenEngine* SteppingEngine() const;
  void Render();
  void PresentView(int32_t drawableWidth, int32_t drawableHeight);
  void DrawInterface();
  void SaveViewPicture(int32_t drawableWidth, int32_t drawableHeight);
  bool SaveWindowPicture(int32_t drawableWidth, int32_t drawableHeight);
  void ShowMessage(const std::string& text, MessageIcon icon);
  void Note(std::string text);
  void Tell(const std::string& lines);
  void ShutDown();
  bool Unattended() const { return options.exitAfter > 0; }

  const AppOptions& options;
  fs::path settingsPath;
  bool sdlStarted = false;
  SDL_Window* window = nullptr;
  SDL_GLContext glContext = nullptr;
  bool imguiStarted = false;
  Presentation presentation;
  std::unique_ptr<SdlMusicPlayer> musicPlayer;
  std::unique_ptr<Application> app;
  Dialogs dialogs;
  FramePacer pacer;
  UiTexture toolBarStrip;
  UiTexture programIcon;
  UiTexture makerIcon;
  SDL_Cursor* waitCursor = nullptr;
  DisplaySurface titleSurface;
  IdentityPalette titlePalette;
  bool titleMissing = false;

  int32_t menuHeight = kInitialMenuHeight;
  ViewPlacement view;  // client coordinates
  LoadStage loadStage = LoadStage::kPosted;
  bool picturePresented = false;
  bool quit = false;
  bool worldFailed = false;       // the world did not load: the exit status says so
  bool screenshotFailed = false;  // so does a --screenshot that could not be written
  bool settingsWarned = false;    // the user was told that the settings cannot be saved
  SteeringKeys steeringKeys;
  bool viewPictureWanted = false;
  bool escapePressed = false;  // since the previous pass: an open menu closes
  int32_t framesAfterLoad = 0;
  std::vector<CommandId> chosen;  // from the menu and the tool bar in this pass
  std::string note;
  uint32_t noteUntil = 0;
  std::unique_ptr<UiReport> report;  // with --report-ui only
  UiTrace trace;
  std::unique_ptr<EditorHost> editor;  // with --editor only
  bool closeAsked = false;             // "Save changes to VAVODOR.REZ?" is open
  std::string tracedStatus;
};

MainWindow::~MainWindow() {
  ShutDown();
}

bool MainWindow::GetFrameLayout(FrameLayout& layout) const {
  if (window == nullptr) {
    return false;
  }
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // The client area starts below the menu bar, as a frame's client rectangle does.
  layout.client = {0, 0, w, h - menuHeight};
  layout.toolBarVisible = true;
  layout.toolBarHeight = kToolBarHeight;
  layout.statusBarVisible = true;
  layout.statusBarHeight = kStatusBarHeight;
  return true;
}

bool MainWindow::MoveView(const ViewPlacement& placement) {
  const bool resized = placement.width != view.width || placement.height != view.height;
  view = placement;
  return resized;
}

void MainWindow::SetWaitCursor(bool on) {
  if (on && waitCursor == nullptr) {
    waitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  }
  SDL_SetCursor(on && waitCursor != nullptr ? waitCursor : SDL_GetDefaultCursor());
}

int MainWindow::Run() {
  if (!StartUp()) {
    return 1;
  }
  while (!quit) {
    PumpEvents();
    if (quit) {
      break;
    }
    AdvanceLoad();
    StepWorld();
    Render();
    for (CommandId command : chosen) {
      Dispatch(command);
    }
    chosen.clear();
    ScreenEngine* engine = SteppingEngine();
    const FrameWait wait = SplitWait(pacer.WaitAfterFrame(Microseconds()),
                                     engine != nullptr ? engine->FrameLeadMicroseconds() : 0);
    if (wait.before > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(wait.before));
    }
    if (wait.WakesAhead()) {
      engine->PrepareFrame();
    }
    if (wait.after > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(wait.after));
    }
  }
  ShutDown();
  return worldFailed || screenshotFailed ? 1 : 0;
}

bool MainWindow::StartUp() {
  std::vector<fs::path> searched;
  fs::path dataDir;
  if (options.dataDir) {
    dataDir = *options.dataDir;
  } else {
    searched = DefaultDataFolders();
    dataDir = FindDataFolder(searched).value_or(".");
  }
  std::error_code ec;
  fs::current_path(dataDir, ec);
  if (ec) {
    ReportError(dataDir.string() + ": cannot work from this folder: " + ec.message());
  }
  // Only the archive's presence is checked here; the world loads once the window is up.
  if (FILE* archive = std::fopen(kArchiveName, "rb")) {
    std::fclose(archive);
  } else {
    const std::string text(kNoArchiveText);
    std::fprintf(stderr, "%s\n", text.c_str());
    if (!searched.empty()) {
      std::string folders;
      for (const fs::path& folder : searched) {
        folders += (folders.empty() ? "" : ", ") + folder.string();
      }
      ReportError("no " + std::string(kArchiveName) + " in " + folders +
                  "; --data names the folder of a world");
    }
    if (!Unattended()) {
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, std::string(kTitleText).c_str(),
                               text.c_str(), nullptr);
    }
    return false;
  }

  settingsPath =
      SettingsFolder(options.configDir, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")) /
      kSettingsName;
  IniSettingsStore startStore(settingsPath);
  const PresentationSettings presentationSettings = ReadPresentationSettings(startStore);

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    ReportError(std::string("cannot start SDL: ") + SDL_GetError());
    std::fprintf(stderr, "%s\n", kNoDisplayHint);
    return false;
  }
  sdlStarted = true;
  // SDL falls back to drawing off the screen when there is no display; a window nobody can see
  // is only wanted when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") &&
      (askedDriver == nullptr || askedDriver[0] == '\0')) {
    std::fprintf(stderr, "%s\n", kNoDisplayHint);
    return false;
  }
  // The sound library's own reports would bury the one line below that says what it means.
  QuietSoundLibrary();
  std::string audioProblem;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audioProblem = std::string("no sound: ") + SDL_GetError();
  }
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    mode.w = 640;
    mode.h = 480;
  }
  if (!OpenWindow(mode.w, mode.h)) {
    return false;
  }
  presentation =
      StartPresentation(presentationSettings.doNotUse, presentationSettings.forceOrientation);
  if (!presentation.presenter) {
    ReportError("cannot present pictures with this OpenGL: " + presentation.error);
    return false;
  }
  if (!presentation.error.empty()) {
    std::fprintf(stderr, "vavodor: %s; frames are converted on the CPU\n",
                 presentation.error.c_str());
  }

  musicPlayer = std::make_unique<SdlMusicPlayer>();
  if (!musicPlayer->Available()) {
    std::fprintf(stderr, "vavodor: music is off: %s\n",
                 audioProblem.empty() ? musicPlayer->Problem().c_str() : audioProblem.c_str());
  }
  app = std::make_unique<Application>(*this, *musicPlayer, mode.w, mode.h);
  if (options.reportUi) {
    report = std::make_unique<UiReport>();
    dialogs.SetReport(report.get());
  }
  app->SetWindowModeAllowed(displayState.accelerated);
  if (options.editor) {
    trace.Enable(std::getenv(kEditorTraceVariable) != nullptr);
    editor = std::make_unique<EditorHost>(*this);
    std::vector<std::pair<std::string, std::string>> keys;
    for (const EditorKeyHelp& key : EditorKeysHelp()) {
      keys.emplace_back(key.key, key.action);
    }
    dialogs.SetEditorKeys(std::move(keys));
  }
  LoadResources();
  OnFrameSized();
  return true;
}

bool MainWindow::OpenWindow(int32_t screenWidth, int32_t screenHeight) {
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  // The window manager draws the caption outside the window's size here.
  const Size size = FrameRestoreSize(screenWidth, screenHeight, 0, kInitialMenuHeight);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_MAXIMIZED;
  const std::string title(options.editor ? kEditorTitleText : kTitleText);
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            size.width, size.height, flags);
  if (window == nullptr) {
    ReportError(std::string("cannot open the window: ") + SDL_GetError());
    std::fprintf(stderr, "%s\n", kNoDisplayHint);
    return false;
  }
  SDL_SetWindowMinimumSize(window, kFrameMinWidth, kFrameMinHeight);
  glContext = SDL_GL_CreateContext(window);
  if (glContext == nullptr) {
    ReportError(std::string("cannot make an OpenGL 3 context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window, glContext);
  // The frame pacer spaces the frames; waiting for the screen's refresh as well would halve a
  // rate that does not divide it.
  SDL_GL_SetSwapInterval(0);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  // No keyboard navigation: Alt (the strafe key) and F10 must never move the focus to the menu.
  io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
  ApplyClassicStyle();
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  ImGui_ImplOpenGL3_Init("#version 130");
  imguiStarted = true;
  return true;
}

void MainWindow::LoadResources() {
  toolBarStrip = TextureFromBmp(EmbeddedResource(kToolBarResource));
  programIcon = TextureFromBmp(EmbeddedResource(kProgramIconResource));
  makerIcon = TextureFromBmp(EmbeddedResource(kMakerIconResource));
  SetWindowIconFromBmp(window, EmbeddedResource(kProgramIconResource));
  Status title = RegisterTitlePicture(EmbeddedResource(kTitleResource));
  if (!title) {
    ReportError(title.message());
    titleMissing = true;
  }
}

void MainWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_QUIT) {
      RequestClose();
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
      HandleClick(event.button);
    } else if (event.type == SDL_WINDOWEVENT &&
               event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      OnFrameSized();
    } else if (event.type == SDL_KEYDOWN) {
      HandleKey(event.key);
    } else if (event.type == SDL_KEYUP) {
      if (const std::optional<SteeringKey> steering = SteeringKeyAt(event.key.keysym.scancode)) {
        steeringKeys.Release(*steering);
      }
    } else if (event.type == SdlMusicPlayer::EndEventType()) {
      app->GetMusic().OnPieceEnded(static_cast<MusicEnd>(event.user.code));
    }
  }
}

void MainWindow::HandleKey(const SDL_KeyboardEvent& key) {
  if (const std::optional<SteeringKey> steering = SteeringKeyAt(key.keysym.scancode)) {
    steeringKeys.Press(*steering);
  }
  if (key.keysym.sym == SDLK_F12 && key.repeat == 0) {
    viewPictureWanted = true;
    return;
  }
  if (key.keysym.sym == SDLK_ESCAPE) {
    escapePressed = true;
  }
  // Under a modal dialog the frame's accelerators are off.
  if (dialogs.AnyOpen()) {
    return;
  }
  if (editor) {
    // Keys typed into an editor window's edit are its own.
    if (editor->ModalOpen() || ImGui::GetIO().WantTextInput || HandleEditorKey(key)) {
      return;
    }
    const CommandId command = FindEditorAccelerator(StrokeFromEvent(key));
    if (command != kCmdNone) {
      Dispatch(command);
    }
    return;
  }
  const CommandId command = FindAccelerator(StrokeFromEvent(key));
  if (command != kCmdNone) {
    RunCommand(command);
  }
}

void MainWindow::RunCommand(CommandId command) {
  if (app->OnCommand(command) && report) {
    Tell("ran " + std::to_string(command) +
         (app->GetCommandState(command).checked ? " checked=1" : " checked=0") +
         " size=" + app->SizePaneText() + "\n");
  }
}

bool MainWindow::HandleEditorKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if (!enter && sym != SDLK_ESCAPE) {
    return false;
  }
  // An open menu takes Escape, and an editor window with the focus takes both.
  if (InterfaceBusy() || editor->ToolFocused() || key.repeat != 0) {
    return true;
  }
  if (enter) {
    editor->SelectCentre(CurrentPicture());
  } else {
    editor->ClearSelection();
  }
  return true;
}

void MainWindow::HandleClick(const SDL_MouseButtonEvent& button) {
  if (!editor || button.button != SDL_BUTTON_LEFT || InterfaceBusy()) {
    return;
  }
  editor->Click(button.x, button.y, CurrentPicture());
}

bool MainWindow::InterfaceBusy() const {
  return dialogs.AnyOpen() || (editor && editor->ModalOpen()) ||
         ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

ViewPicture MainWindow::CurrentPicture() const {
  ViewPicture picture;
  picture.left = view.left;
  picture.top = view.top + menuHeight;
  if (ScreenEngine* engine = app ? app->GetEngine() : nullptr) {
    picture.width = engine->GetDestSize().cx;
    picture.height = engine->GetDestSize().cy;
    picture.canvasWidth = engine->GetSourceSize().cx;
    picture.canvasHeight = engine->GetSourceSize().cy;
  }
  return picture;
}

void MainWindow::Dispatch(CommandId command) {
  trace.Line("command " + std::to_string(command));
  if (editor && IsEditorCommand(command)) {
    editor->OnCommand(command);
    return;
  }
  RunCommand(command);
}

CommandState MainWindow::CommandStateOf(CommandId command) const {
  if (editor && IsEditorCommand(command)) {
    return editor->GetCommandState(command);
  }
  return app->GetCommandState(command);
}

void MainWindow::RequestClose() {
  if (!editor || !editor->IsDirty()) {
    quit = true;
    return;
  }
  if (closeAsked) {
    return;
  }
  closeAsked = true;
  Ask(
      std::string(kSaveChangesQuestion), {"Yes", "No", "Cancel"},
      [this](int32_t answer) {
        closeAsked = false;
        if (answer == 0) {
          quit = editor->SaveAll();
        } else if (answer == 1) {
          quit = true;
        }
      },
      1);
}

void MainWindow::Ask(const std::string& text, std::vector<std::string> buttons,
                     std::function<void(int32_t)> answered, int32_t unattendedAnswer) {
  trace.Line("question " + text);
  const auto traced = [this, buttons, answered = std::move(answered)](int32_t answer) {
    trace.Line("answer " + buttons[static_cast<size_t>(answer)]);
    answered(answer);
  };
  if (Unattended()) {
    std::printf("%s %s\n", text.c_str(), buttons[static_cast<size_t>(unattendedAnswer)].c_str());
    std::fflush(stdout);
    traced(unattendedAnswer);
    return;
  }
  dialogs.Ask(text, std::move(buttons), traced);
}

void MainWindow::AskYesNo(const std::string& question, std::function<void(bool yes)> answered) {
  Ask(
      question, {"Yes", "No"},
      [answered = std::move(answered)](int32_t answer) { answered(answer == 0); }, 1);
}

void MainWindow::OnFrameSized() {
  FrameLayout layout;
  if (!GetFrameLayout(layout)) {
    return;
  }
  app->OnFrameSized(layout);
  // The frame lays its view over the whole area between the bars; the view's size handler then
  // brings it back to the picture's size.
  const ViewPlacement fill{layout.client.left, layout.client.top + layout.toolBarHeight,
                           layout.client.Width(),
                           layout.client.Height() - layout.toolBarHeight - layout.statusBarHeight};
  if (MoveView(fill)) {
    app->OnViewSized();
  }
}

void MainWindow::AdvanceLoad() {
  if (!picturePresented) {
    return;
  }
  if (loadStage == LoadStage::kPosted) {
    IniSettingsStore store(settingsPath);
    const bool firstRun = app->ReadSettings(store);
    pacer.SetFrameRate(app->Settings().frameRate);
    if (firstRun) {
      ShowMessage(std::string(kFirstRunText), MessageIcon::kInformation);
      loadStage = LoadStage::kFirstRunNote;
    } else {
      FinishLoad();
    }
  }
  if (loadStage == LoadStage::kFirstRunNote && !dialogs.MessageOpen()) {
    FinishLoad();
  }
  // Nothing can be done without a world; the message stays until it has been read.
  if (loadStage == LoadStage::kFailed && !dialogs.MessageOpen()) {
    quit = true;
  }
}

void MainWindow::FinishLoad() {
  const Status status = app->LoadWorld(std::make_unique<ScreenEngine>(), kArchiveName,
                                       displayState.orientation, SDL_GetTicks());
  if (!status) {
    loadStage = LoadStage::kFailed;
    worldFailed = true;
    // The loaders name the entry; the archive is named with its folder, since the program works
    // from --data.
    std::error_code ec;
    const fs::path archive = fs::absolute(kArchiveName, ec);
    ShowMessage((ec ? fs::path(kArchiveName) : archive).string() +
                    ": cannot load the world: " + status.message(),
                MessageIcon::kExclamation);
    return;
  }
  loadStage = LoadStage::kDone;
  if (editor) {
    editor->Start(*app->GetEngine());
  }
  WarnIfSettingsAreLost();
}

// Settings are written at exit, when it is too late to do anything about a folder that cannot
// take them; the user hears of it once, now, and not again at exit.
void MainWindow::WarnIfSettingsAreLost() {
  const Status writable = IniSettingsStore(settingsPath).CheckWritable();
  if (!writable) {
    settingsWarned = true;
    ShowMessage(writable.message() + "; the settings of this run will not be kept",
                MessageIcon::kExclamation);
  }
}

ScreenEngine* MainWindow::SteppingEngine() const {
  ScreenEngine* engine = app != nullptr ? app->GetEngine() : nullptr;
  if (dialogs.AnyOpen() || (editor && editor->ModalOpen()))
    return nullptr;
  return engine;
}

void MainWindow::StepWorld() {
  ScreenEngine* engine = SteppingEngine();
  if (engine == nullptr) {
    steeringKeys.Poll();  // taps meant for a dialog do not steer once it has gone
    return;
  }
  // The engine's clock: the tick count times 55, a 32-bit product that wraps.
  engine->SetTime(static_cast<int32_t>(SDL_GetTicks() * 55u));
  app->Keyboard().ReadKeyboard(steeringKeys.Poll(), *engine);
  app->CountFrame();
  engine->Frame();
  if (editor) {
    editor->TintSelection();
  }
}

void MainWindow::Render() {
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  glViewport(0, 0, drawableWidth, drawableHeight);
  // The frame's background: the light-grey stock brush.
  glClearColor(192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  PresentView(drawableWidth, drawableHeight);
  if (viewPictureWanted) {
    viewPictureWanted = false;
    SaveViewPicture(drawableWidth, drawableHeight);
  }
  DrawInterface();
  picturePresented = true;
  if (loadStage == LoadStage::kDone && Unattended() && ++framesAfterLoad >= options.exitAfter) {
    if (options.screenshot && !SaveWindowPicture(drawableWidth, drawableHeight)) {
      screenshotFailed = true;
    }
    quit = true;
  }
  SDL_GL_SwapWindow(window);
}

void MainWindow::PresentView(int32_t drawableWidth, int32_t drawableHeight) {
  int w = 1;
  int h = 1;
  SDL_GetWindowSize(window, &w, &h);
  ViewPresenter viewTarget(*presentation.presenter, view.left, view.top + menuHeight,
                           float(drawableWidth) / float(std::max(w, 1)),
                           float(drawableHeight) / float(std::max(h, 1)));
  PresentTarget target{viewTarget, drawableWidth, drawableHeight};
  ScreenEngine* engine = app->GetEngine();
  if (engine != nullptr && engine->IsLoaded()) {
    engine->Present(target);
    return;
  }
  if (!titleSurface.IsValid() && !titleMissing) {
    Status status = titleSurface.Load(kTitleBitmapName, &titlePalette, kLoadResource);
    if (!status) {
      ReportError(status.message());
      titleMissing = true;
    }
  }
  if (titleSurface.IsValid()) {
    // The source rectangle is the surface's inclusive one, as the view has always passed it.
    titleSurface.StretchBlt(target, DibRect{0, 0, view.width, view.height}, titleSurface.GetRect());
  }
}

void MainWindow::DrawInterface() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The backend reads the pointer from SDL's global mouse state, which on X11 follows XInput2
  // raw motion alone; an X server's test input (Xvfb with xdotool) and some remote desktops send
  // none, and the pointer would stay where it was. Over the window, its own motion events tell.
  if (SDL_GetMouseFocus() == window) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    ImGui::GetIO().MousePos = ImVec2(float(x), float(y));
  }
  ImGui::NewFrame();
  const MenuBarResult menu =
      editor ? DrawEditorMenuBar([this](CommandId c) { return CommandStateOf(c); }, escapePressed,
                                 trace)
             : DrawMenuBar(*app, escapePressed, report.get());
  escapePressed = false;
  if (menu.chosen != kCmdNone) {
    chosen.push_back(menu.chosen);
  }
  const float width = ImGui::GetIO().DisplaySize.x;
  const float height = ImGui::GetIO().DisplaySize.y;
  const ToolBarResult tool =
      DrawToolBar(*app, toolBarStrip, float(menuHeight), width, report.get());
  if (tool.chosen != kCmdNone) {
    chosen.push_back(tool.chosen);
  }
  // The prompt of the menu item or button under the mouse; the idle text for one without.
  const CommandId pointed = menu.highlighted != kCmdNone ? menu.highlighted : tool.hovered;
  std::string_view message = kIdleText;
  const std::string selection = editor ? editor->SelectionText() : std::string();
  if (pointed != kCmdNone) {
    if (!CommandPrompt(pointed).empty()) {
      message = CommandPrompt(pointed);
    }
  } else if (!note.empty() && int32_t(noteUntil - SDL_GetTicks()) > 0) {
    message = note;
  } else if (!selection.empty()) {
    message = selection;
  }
  if (trace.On() && message != tracedStatus) {
    tracedStatus = std::string(message);
    trace.Line("status " + tracedStatus);
  }
  DrawStatusBar(height - kStatusBarHeight, width, message, app->SizePaneText(), app->FpsText());
  // An open modal editor dialog shows the message boxes inside itself, so they stand above it.
  if (editor && editor->ModalOpen()) {
    editor->Draw(CurrentPicture());
  } else {
    const ScreenEngine* shown = app->GetEngine();
    dialogs.Draw(programIcon, makerIcon,
                 PresentationAboutText(displayState) + "\n" +
                     RenderThreadsText(shown != nullptr ? shown->GetRenderThreads() : 1));
    if (editor) {
      editor->Draw(CurrentPicture());
    }
  }
  if (report) {
    const ScreenEngine* engine = app->GetEngine();
    Tell(report->EndPass(message, engine != nullptr && engine->IsLoaded()));
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  const int32_t measured = static_cast<int32_t>(menu.height + 0.5f);
  if (measured > 0 && measured != menuHeight) {
    menuHeight = measured;
    OnFrameSized();
  }
}

void MainWindow::SaveViewPicture(int32_t drawableWidth, int32_t drawableHeight) {
  int w = 1;
  int h = 1;
  SDL_GetWindowSize(window, &w, &h);
  const float sx = float(drawableWidth) / float(std::max(w, 1));
  const float sy = float(drawableHeight) / float(std::max(h, 1));
  int32_t x = int32_t(view.left * sx);
  int32_t y = int32_t((view.top + menuHeight) * sy);
  int32_t pw = int32_t(view.width * sx);
  int32_t ph = int32_t(view.height * sy);
  // Only the part of the view inside the window can be read.
  const int32_t x0 = std::max(x, 0);
  const int32_t y0 = std::max(y, 0);
  pw = std::min(x + pw, drawableWidth) - x0;
  ph = std::min(y + ph, drawableHeight) - y0;
  const std::string name = NextPictureName(fs::current_path());
  if (name.empty() || pw <= 0 || ph <= 0) {
    Note("Cannot save a picture of the view");
    return;
  }
  const Status status = WriteRgbaPng(name, ReadPixels(x0, y0, pw, ph, drawableHeight), pw, ph);
  Note(status ? "Saved " + name : status.message());
}

bool MainWindow::SaveWindowPicture(int32_t drawableWidth, int32_t drawableHeight) {
  const Status status = WriteRgbaPng(
      *options.screenshot, ReadPixels(0, 0, drawableWidth, drawableHeight, drawableHeight),
      drawableWidth, drawableHeight);
  if (!status) {
    ReportError(status.message());
  }
  return status.ok();
}

void MainWindow::ShowMessage(const std::string& text, MessageIcon icon) {
  trace.Line("message " + text);
  if (Unattended()) {
    // Nobody is there to close a box: the text goes to the terminal and the program goes on.
    std::fprintf(icon == MessageIcon::kInformation ? stdout : stderr, "%s\n", text.c_str());
    std::fflush(stdout);
    return;
  }
  if (icon != MessageIcon::kInformation) {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  dialogs.ShowMessage(text, icon);
}

void MainWindow::Note(std::string text) {
  trace.Line("note " + text);
  note = std::move(text);
  noteUntil = SDL_GetTicks() + kNoteMs;
}

void MainWindow::Tell(const std::string& lines) {
  if (!lines.empty()) {
    std::fputs(lines.c_str(), stdout);
    std::fflush(stdout);
  }
}

void MainWindow::ShutDown() {
  // The editor's windows hold GL textures and the session points into the engine's world.
  editor.reset();
  if (app) {
    // Settings are written only when the world was loaded.
    IniSettingsStore store(settingsPath);
    if (app->SaveSettings(store)) {
      const Status status = store.Save();
      if (!status && !settingsWarned) {
        ReportError(status.message());
        if (!Unattended() && window != nullptr) {
          const std::string text = status.message() + "; the settings of this run are lost";
          SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, std::string(kTitleText).c_str(),
                                   text.c_str(), window);
        }
      }
    }
    app.reset();
  }
  musicPlayer.reset();
  titleSurface.Destroy();
  presentation.presenter.reset();
  DestroyTexture(toolBarStrip);
  DestroyTexture(programIcon);
  DestroyTexture(makerIcon);
  if (imguiStarted) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    imguiStarted = false;
  }
  if (waitCursor != nullptr) {
    SDL_FreeCursor(waitCursor);
    waitCursor = nullptr;
  }
  if (glContext != nullptr) {
    SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
  }
  if (window != nullptr) {
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  if (sdlStarted) {
    SDL_Quit();
    sdlStarted = false;
  }
}

}  // namespace

int RunApplication(const AppOptions& options) {
  MainWindow window(options);
  return window.Run();
}

}  // namespace vavodor
