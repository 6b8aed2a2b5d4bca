// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: every control of the play area, the host of the rules, the start-up
// sequence and the pauses.
//
// Its components, by name:
//   Image1             the board picture, the play area itself; a click on it is a move
//   Image2, Image4..9  the tiles of colours 1 to 7 (7 is the wild tile)
//   Image3             the empty cell
//   cursor             the keyboard's cell cursor, over the cell it stands on
//   Image10..16        the highlights of colours 1 to 7, shown as a run is cleared
//   zece               the digit strip the readouts are composed from
//   scorul, nivelul    the score readout (ten digits) and the level readout (two)
//   bplay, bexit,      the four corner buttons: Play, Exit, Help, Settings
//   bhelp, btune
//   next3              the preview strip: the current piece at the bottom, then the next two
//   mesaj              the message panel, with its text Label1, the name field Edit1 and
//                      its buttons butonok (OK), yes and nope (No), and ring, the focus
//                      ring the keys put around Yes or No
//   bonus, cebun       the bonus points and the praise of a move that cleared many tiles
//   intro, Label2      the start-up picture and the start-up status line
//   Timer1, 2, 3       start-up (500 ms), the preview scroll (10 ms), the praise (700 ms)
//   welcome ... h5     the thirteen clips
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/cursor.h"
#include "game/game.h"
#include "media/picture_drawer.h"
#include "media/wave_play.h"
#include "platform/application.h"
#include "platform/form.h"
#include "records/saved_game.h"
#include "screen/image_button.h"
#include "screen/program.h"

class TForm1 : public platform::TForm, public game::View {
 public:
  TForm1();
  ~TForm1() override;

  // Components, in creation order: this is also the order they paint in.
  platform::TImage Image1{*this, "Image1"};  // the board picture, the play area itself
  platform::TImage Image2{*this, "Image2"};  // tile pictures of colours 1..7 (Image3: empty cell)
  platform::TImage Image3{*this, "Image3"};
  platform::TImage Image4{*this, "Image4"};
  platform::TImage Image5{*this, "Image5"};
  platform::TImage Image6{*this, "Image6"};
  platform::TImage Image7{*this, "Image7"};
  platform::TImage Image8{*this, "Image8"};
  platform::TImage Image9{*this, "Image9"};
  platform::TImage cursor{*this, "cursor"};  // the keyboard's cell cursor
  platform::TImage zece{*this, "zece"};      // the digit strip
  platform::TImage scorul{*this, "scorul"};
  platform::TImage bplay{*this, "bplay"};
  platform::TImage bexit{*this, "bexit"};
  platform::TImage nivelul{*this, "nivelul"};
  platform::TImage bhelp{*this, "bhelp"};
  platform::TImage btune{*this, "btune"};
  platform::TImage next3{*this, "next3"};
  platform::TImage mesaj{*this, "mesaj"};
  platform::TImage butonok{*this, "butonok"};
  platform::TImage yes{*this, "yes"};
  platform::TImage nope{*this, "nope"};
  platform::TImage ring{*this, "ring"};  // around the answer Enter gives, once an arrow moved it
  platform::TLabel Label1{*this, "Label1"};
  platform::TLabel bonus{*this, "bonus"};
  platform::TImage Image10{*this, "Image10"};  // highlight pictures of colours 1..7
  platform::TImage Image11{*this, "Image11"};
  platform::TImage Image12{*this, "Image12"};
  platform::TImage Image13{*this, "Image13"};
  platform::TImage Image14{*this, "Image14"};
  platform::TImage Image15{*this, "Image15"};
  platform::TImage Image16{*this, "Image16"};
  platform::TImage intro{*this, "intro"};
  platform::TLabel Label2{*this, "Label2"};  // start-up status
  platform::TLabel cebun{*this, "cebun"};
  platform::TEdit Edit1{*this, "Edit1"};

  platform::TTimer Timer1;  // start-up sequence, 500 ms
  platform::TTimer Timer2;  // preview scroll, 10 ms
  platform::TTimer Timer3;  // hides the praise labels, 700 ms
  platform::TTimer Timer4;  // the held stick's steps of the cursor, 180 ms
  // Asks, a few times after the window takes its frame, how tall the window manager made the
  // title bar: it tells that a moment after the window is framed, with no event of its own.
  platform::TTimer CaptionTimer;
  int CaptionAsks = 0;
  platform::TTimer Timer5;  // tries again the scores that wait for another copy's lock, 200 ms
  platform::TTimer Timer6;  // hides the notice that the game is not kept, 4000 ms
  // Brings back the panel's text after a note on what the name field did not take, 2500 ms.
  platform::TTimer Timer7;
  std::string PanelText;  // the panel's text, translated, while a note stands in its place
  // Looks for the pictures drawn at the scale, 100 ms, while they are awaited.
  platform::TTimer DrawnTimer;

  // The sound clips, each holding its WAV image for the whole run.
  media::TWavePlayer welcome{this}, byebye{this}, click{this}, click2{this}, mesa{this},
      animare{this}, disa{this}, notbad{this}, goodjob{this}, excellent{this}, h3{this}, h4{this},
      h5{this};

  // The game: the field, the queue, the values and the generator. This window hosts it.
  game::Game Game{*this};
  // Its file: the game in progress, written after every finished move, read at start-up; with
  // it what must not be lost once the game has ended (the score the name panel waits to
  // file, the scores not yet in the table's file).
  records::SavedGameKeeper GameFile;
  // What the last words save, copied here on the main thread whenever it changes and read
  // under SavingLock from any thread, so that they touch no control: the score the name
  // panel waits to file with the text of its field, and the game as last handed to its file.
  struct NameWaiting {
    bool open = false;
    std::int32_t score = 0;
    std::string latin1Name;
    // The player typed into the field: only then is the score filed at an end that comes
    // before the name is confirmed. A name only offered (the best player's, the last one)
    // is not theirs: the score waits in the game's file and the panel asks again.
    bool typed = false;
  } Waiting;
  records::SavedGame KeptGame;
  // The move under way: the game where it began and the click, set while the move plays
  // (under SavingLock), so that last words said in the middle of it can finish it.
  struct Move {
    records::SavedGame from;
    int x = 0, y = 0;
  };
  std::optional<Move> MoveInFlight;
  // A player's move at (x, y) of the board picture, as a click or the cursor makes one.
  void PlayMove(int x, int y);
  // Plays the move under way out on a game with no screen, from where it began, and takes
  // the result as the game kept (with its name panel waiting when it ended the game). Any
  // thread; touches no control. Nothing when no move is under way.
  void PlayMoveOutHeadless();
  // Another copy kept the folder's game when this one started: this one keeps none of its
  // games until that copy has ended.
  bool AnotherCopyKeeps = false;
  // The kept game's entries were found in the table at start-up: its file is written anew.
  bool FiledFound = false;
  // Start-up's ResumeSavedGame where the folder's game cannot be taken (why says why): the
  // game and the scores it holds are read all the same, shown and played, and never written.
  bool ResumeUnkept(const std::string& why);
  // The game set aside that start-up played on, whose file goes once it is kept again.
  std::string ResumedAside;
  std::int32_t IntroTick = 0;  // how far start-up has come
  // The last step of the start-up sequence that has run: a press runs steps ahead of the
  // ticks.
  std::int32_t IntroStep = 0;
  bool DisplayCheckFailed = false;
  std::int32_t ScrollOffset = 0;  // vertical shift of the preview strip's scroll, 1..85
  // The cell the keyboard's cursor stands on; it shows only once an arrow has moved it.
  game::Slot CursorSlot = game::kCursorStart;
  bool CursorPutAway = false;  // hidden by a click: the next arrow shows it on its cell
  // The last key or press came from a controller: its player cannot type, so the name panel
  // offers a name of this machine's (PadName).
  bool PadPlaying = false;
  // The focus ring is on No rather than Yes; every question starts on Yes.
  bool RingOnNo = false;
  // Where the controller's left stick points: a cursor step, none in the middle.
  std::optional<game::CursorStep> StickStep;

  void FormCreate();
  // The window has a new size: scale, origin and places follow it; a move goes on.
  void FormResize();
  // The window came to another place: the settings screen follows, and an ordinary
  // window's place is remembered.
  void FormMove();

  // Full screen, or an ordinary window with the window manager's frame (F11 switches).
  bool Windowed() const { return WindowState == platform::TWindowState::Normal; }
  // Switches to the other mode on the monitor the window is on, and remembers it.
  void SetWindowed(bool windowed);
  // The mode the game starts in, from the command line and the preferences read, on the
  // monitor remembered: the creation handler's, before the window first shows.
  void TakeStartMode();
  // At the end, while the window is still there: its place and its title bar's height,
  // which the window manager may have told only after the last move, are kept.
  void RememberWindow() { RememberPlace(); }
  void Timer1Timer();
  // What a tick of the start-up sequence does, by its number.
  void RunIntroStep(std::int32_t step);
  void RevealBoard();  // the eighth: the board and its controls in place of the intro
  void MakeReady();    // the ninth: the cells (a kept game's, else empty), the preview and
                       // the readouts; input is taken
  // A key, a click or a controller button during the sequence: the display checked, then
  // the board ready at once.
  void SkipIntro();
  void Timer2Timer();  // one frame of the preview scroll
  void Timer3Timer();  // hides the praise labels
  void Timer4Timer();  // one more step of the cursor while the stick is held
  void Timer5Timer();  // the waiting scores tried again

  // Waits ms milliseconds while the window goes on handling its messages.
  void delay(std::uint32_t ms);

  // Draws n with the digit glyphs onto a readout: digits 10 centres a score (n >= 0) in
  // ten places, digits 2 shows a level 1..99 with a leading zero. Out of range: no change.
  void nr(std::int32_t n, platform::TImage& target, std::uint8_t digits);

  // The preview strip in its resting places: ThirdPiece, NextPiece (with ShowNext) and
  // CurrentPiece at y 0, 80 and 160, over what the strip shows.
  void DrawPreview();

  // The picture of a tile colour 1..7, or its highlight; nullptr for any other code.
  platform::TImage* TilePicture(std::uint8_t code);
  platform::TImage* FlashPicture(std::uint8_t code);

  // The host of the rules.
  void DrawCellPicture(std::uint8_t code, bool flash, int x, int y) override;
  void PlayClip(game::Clip clip) override;
  void Pause(std::uint32_t ms) override;
  void ProcessMessages() override;
  void ShowScore(std::int32_t score) override;
  void ShowLevel(std::int32_t level) override;
  void StartPreviewScroll() override;
  void ShowPraise(const std::string& bonus_text, const std::string& praise_text) override;
  void ShowMessagePanel(int kind, const std::string& text, bool askName) override;
  void HideMessagePanel() override;
  // Keeps the game in progress in its file, or once the game has ended the score that waits
  // for its name; removes the file when nothing is left to keep.
  void GameAtRest() override;
  // Hands the file the game as last kept, the name panel waiting and the scores not yet in
  // the table's file; removes it when the game has ended and nothing waits. Any thread.
  void KeepRecords();
  // What KeepRecords hands over. Any thread.
  records::SavedGame RecordToKeep() const;
  // Marks the scores waiting as filed into a table whose file will have this CRC-32, and
  // waits until the mark is on disk: called just before that file replaces the old one.
  void MarkScoresFiled(std::uint32_t crc);
  // A kept game's entries are in the table already: it was marked as filing them, and the
  // table's file is the one they were filed into.
  bool FiledAlready(const records::SavedGame& saved) const;
  bool SoundOn() const override;
  bool ShowNext() const override;
  std::int32_t HighScore(int place) const override;

  // The digit strip's pixels, column by column, 18 pixels of blue, green, red per column;
  // taken once at creation so `nr` never reads the picture.
  std::array<std::uint8_t, 130 * 18 * 3> DigitGlyphs{};
  // Where `nr` composes a number before copying it to a readout.
  platform::Bitmap DigitScratch;

  // ---- The pictures drawn at the scale (screen/drawn_pictures.cpp) ----

  // The file names of the pictures the window shows in the view in force.
  std::vector<std::string> ViewPictures() const;
  // At a scale other than 1 (and program.DrawPictures), asks for the pictures of the view at
  // that scale, unless they are shown; at 1 lets them go.
  void RequestDrawnPictures();
  // Takes the drawn pictures once they are ready, if they are still of the scale shown.
  void TakeDrawnPictures();
  // Shows them in place of the enlarged ones, all in one frame; the board gets its cells again.
  void ApplyDrawnPictures();
  // Shows the enlarged ones again and frees the drawn.
  void ForgetDrawnPictures();
  // The drawn picture of that file at program.Scale, if one is shown.
  const platform::Bitmap* DrawnPicture(const std::string& file) const;
  // The same, handed over to the control that shows it (the large ones are not kept twice).
  std::optional<platform::Bitmap> TakeDrawnPicture(const std::string& file);
  // The file of a cell's picture in the view in force.
  std::string CellFile(std::uint8_t code, bool flash) const;
  // The canvas of a picture control drawn at the scale, where the game's drawing on it goes
  // too (the board, the preview strip, the readouts); null while the enlarged one shows.
  platform::Bitmap* ScaledCanvas(platform::TImage& image);
  // Where a logical offset within the control lies on its scaled canvas.
  int ScaledX(const platform::TImage& image, int x) const;
  int ScaledY(const platform::TImage& image, int y) const;
  std::unique_ptr<media::PictureDrawer> Drawer;
  // What is drawn and not yet given to a control: the sprites the game draws with, and what
  // the settings window has not taken yet.
  std::shared_ptr<media::DrawnPictures> Drawn;
  std::string DrawnView;  // "plain" or "clear": the view Drawn is of

  // ---- Commands (screen/main_commands.cpp): the board click, the image buttons, the keys ----

  // A click on the board picture, any mouse button: the player's move.
  void Image1MouseDown(platform::MouseButton button, platform::ShiftState shift, int X, int Y);

  // The image buttons. Every mouse-down is a press (2 px down and right, `click`), every
  // mouse-up a release (back, then the action when the button's conditions hold); neither
  // looks at the button or the pointer.
  void bplayMouseDown(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void bplayMouseUp(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void bhelpMouseDown(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void bhelpMouseUp(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void bexitMouseDown(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void bexitMouseUp(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void btuneMouseDown(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void btuneMouseUp(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void butonokMouseDown(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void butonokMouseUp(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void yesMouseDown(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void yesMouseUp(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void nopeMouseDown(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void nopeMouseUp(platform::MouseButton button, platform::ShiftState shift, int X, int Y);

  // The buttons' pressed flags: set by a press (or a key), cleared by a release that acts,
  // left set by a release that is refused.
  struct PressedFlags {
    bool bplay = false, bhelp = false, bexit = false, btune = false;
    bool butonok = false, yes = false, nope = false;
  } Pressed;
  ImageButton playButton{bplay, Pressed.bplay, click}, helpButton{bhelp, Pressed.bhelp, click},
      exitButton{bexit, Pressed.bexit, click}, tuneButton{btune, Pressed.btune, click},
      okButton{butonok, Pressed.butonok, click}, yesButton{yes, Pressed.yes, click},
      noButton{nope, Pressed.nope, click};

  // The keys of the main window; auto-repeat never reaches it.
  void FormKeyDown(int& Key, platform::ShiftState Shift);
  // Keys of the name field while it has the focus: Enter enters the name.
  void Edit1KeyDown(int& Key, platform::ShiftState Shift);
  // Says for a moment, in the line above the name field, why it did not take what was typed.
  void ShowNameNote(platform::TEdit::Refusal why, const std::string& what);
  // The session ends, whatever way (Exit, the window manager's close, a signal, the display
  // lost, an X error): a score waiting in the name panel whose field the player typed into is
  // entered under the name the field holds (one the player never touched waits in the game's
  // file for the panel at the next start), and saved with every entry whose save had failed; what
  // still cannot be saved is written to the game's file, and every write handed to it is done
  // before it returns. Reads only the copies in Waiting and KeptGame and touches no window, so it
  // may run after the display is gone; holds SavingLock, so it may run on another thread.
  void SaveWaitingScore();
  // How long SaveWaitingScore waits at most for the game's file to be written.
  static constexpr int kKeptGameFlushMs = 250;

  // Writes the options file beside the program.
  void saveini();
  // The clear view switched and its file written; the panel's words, the tiles, the
  // highlights and the preview follow at once.
  void ToggleClearView();
  // Gives the pictures and text colours of the view in force, and redraws the field and the
  // strip with them once they show.
  void ApplyClearView();
  // The help page beside the program, opened in the web browser.
  void OpenHelp();
  // The plain text of a scrambled stored text.
  std::string ame(const std::string& source);

 private:
  // Sees every event first; while the start-up sequence runs, a press skips it.
  void IntroMessage(const platform::InputEvent& e, bool& handled);
  // The seven image buttons, in the order of their table in screen/main_commands.cpp.
  enum class Button { bplay, bhelp, bexit, btune, butonok, yes, nope };
  void BindCommands();
  // What a command acts on: it acts only if this is the same after its wait as before.
  struct Situation {
    bool game, panel, name_field, settings;
    friend bool operator==(const Situation&, const Situation&) = default;
  };
  Situation CurrentSituation() const;
  ImageButton& ButtonOf(Button button);
  void Press(Button button);
  void Release(Button button);
  // What a key does for a button: its pressed flag, then its release, without the press.
  void RunRelease(Button button);
  void Act(Button button);
  void ExitCommand();  // Exit's action, also the keys Esc and X
  // Shows the cursor one step on from where it stood; the first step of a game starts at
  // the middle of the field.
  void MoveCursor(game::CursorStep step);
  // Puts the cursor picture over its cell, wherever the play area lies.
  void PlaceCursor();
  // The current piece on the cursor's cell, as a click there would place it.
  void PlaceAtCursor();
  // The stick came to point another way (a step at once, then one every Timer4 tick) or
  // back to the middle.
  void StickMoved(int key);
  // One step of the cursor where the stick points, when the cursor could take one now.
  void StepByStick();
  // Shows the focus ring on the other answer of the question.
  void MoveRing();
  // Puts the ring around the answer it is on.
  void PlaceRing();
  void EnterHighScore();
  // The name a controller's player is offered: the last name entered on this machine, else
  // the best name in the table, else "Player" in the player's language (in English where
  // that language's word is no Latin-1 name). UTF-8.
  std::string PadName() const;
  // After a save of the table: the file follows, and a save that waits is tried again.
  void AfterScoreSave();
  // The name the name panel offers: the best player's, else the one typed last.
  std::string OfferedName() const;
  // In a copy that keeps none of its games: claims the file once the other copy has ended,
  // and says once, at the first move, that the game is not kept.
  void TakeGameFileOver();
  std::optional<std::string> RestoredName;  // the field's text of a name panel kept at the end
  bool NotKeptSaid = false;
  void LoadComponents();
  // Takes the folder's saved game for this copy and puts it into Game; a file that cannot
  // be a game is moved aside. True when a game was resumed.
  bool ResumeSavedGame();
  // The scale and the play area's origin for a window of this size, and every control's
  // place.
  void LayOut(int width, int height);
  // Takes the frame, place and size of a mode, and lays the play area out in it, on the
  // monitor the window is on (at start-up, the one remembered if it is there, else the
  // first): full screen covers it; an ordinary window goes back to the place remembered for
  // that monitor, brought within reach, else it takes its first place there.
  void TakeWindowMode(bool windowed, bool starting);
  // The ordinary window's place on monitors[here]: as above.
  platform::Rect WindowPlaceOn(const std::vector<platform::Monitor>& monitors,
                               std::size_t here) const;
  // The title bar above an ordinary window: as the window manager last gave it, else assumed.
  int CaptionAbove() const;
  // A monitor came or went: a window out of reach is brought back within it, and full screen
  // covers the monitor it is on now.
  void FormMonitorsChanged();
  // Keeps an ordinary window's place on the monitor it is on, that monitor and the title
  // bar's height in the preferences; true when any changed.
  bool KeepPlace();
  // The same, and the file written when it changed.
  void RememberPlace();
  // The settings screen, when shown, lies over the play area wherever that is now.
  void MoveSettingsAlong();
  void PlaceControls();
  void PrepareDigits();
  void PutGlyph(int digit, int slot);
  // The number whose digits lie in those slots (-1: none) on the target's scaled canvas, each
  // glyph from the drawn strip, its slot's columns where the slot's logical edges map to.
  void PutScaledNumber(platform::TImage& target, const int (&slots)[10]);
  void DrawPreviewPiece(std::uint8_t colour, int y);
};

extern TForm1* Form1;
