#pragma once
// The gallery of screens: every screen and popup of the game in each state a player can meet,
// reached in the real scenes from a real launch (splash, loading, map, levels) on the virtual
// clock, with the asset pack. A state is a name, a line for the index page and the steps that lead
// to it; the test draws each one through the software renderer, writes its picture when asked to,
// and checks what it shows: what a player would call broken (ScreenChecks.h), and what its caption
// says (its claims, read from the game's own state as the state is reached).
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class HeadlessRunner;
class Node;
class Scene;
}  // namespace engine
class ArcadeLevelLayer;
class BasePopUp;
class FriendsScoresPanel;
class LevelsMapLayer;

namespace gallery {

class Stage;

// A scene's content: its first child, or null.
engine::Node* firstChild(const engine::Scene* scene);

// A figure or look a state's picture must hold, as its caption words it ("35 shots left", "the
// music switch off"): the words go on the index page, the check runs on the drawn picture.
struct Claim {
    std::string said;
    // "" while the picture holds it, else what it shows instead.
    std::function<std::string()> fault;
};

struct ScreenState {
    std::string name;  // also the picture's file name
    std::string line;  // what it shows, for the index page; its claims follow it there
    std::function<void(Stage&)> reach;
};

// gtest names a state by its name.
void PrintTo(const ScreenState& state, std::ostream* out);

// In gallery order.
const std::vector<ScreenState>& screenStates();
std::vector<ScreenState> frontendStates();
std::vector<ScreenState> levelStates();

// The game, launched as the platform launches it, and the ways a player moves through it.
class Stage {
public:
    // The frame loop the state runs in: the fixture's.
    explicit Stage(engine::HeadlessRunner& runner) : _runner(runner) {}

    // The application's launch: the splash is running.
    void launch();
    // Runs frames until `done` holds; a state that never gets there fails, naming `what`.
    void runUntil(const std::function<bool()>& done, const std::string& what, float maxSeconds = 30.f);
    void advance(float seconds);
    void tap(const engine::Node* node);
    void tapAt(const engine::Vec2& point);

    engine::Scene* running() const;
    // The running scene's first child as T, or null.
    template <typename T>
    T* content() const;

    // From the launch to the map at rest (loading, Play, the map's entry), menus in place.
    LevelsMapLayer& toMap();
    // From the map to the level's playing scene, by its button and Go, until it takes a shot;
    // `onMap` runs once the map is at rest.
    ArcadeLevelLayer& toLevel(int level, const std::function<void()>& onMap = {});
    // The popup is open and has stopped moving.
    void settle(const BasePopUp* popup, const std::string& what);
    // The dialog open last in the running scene (drawn over the others), or null.
    BasePopUp* topPopup() const;
    // Nothing on the scene moves any more (popups' slides, fades), within a limit.
    void rest(float maxSeconds = 3.f);

    // What the drawn picture must hold. Figures are read from the game's state (the level record,
    // the store, the wallet) by the state, not written into it.
    void claim(const std::string& said, std::function<std::string()> fault);
    // The text of a label, Text, TextAtlas or atlas label, shown on the screen.
    void claimText(const std::string& said, const engine::Node* label, const std::string& text);
    // A widget or sprite drawn with the picture (a file or a sheet's frame), shown on the screen.
    void claimPicture(const std::string& said, const engine::Node* node, const std::string& picture);
    // A node shown on the screen (visible, not faded out, on the screen), or not shown.
    void claimShown(const std::string& said, const engine::Node* node, bool shown = true);
    const std::vector<Claim>& claims() const { return _claims; }

    // Stores stars for the first `count` levels, as finished plays do.
    static void finishLevels(int count, int stars = 3);

    engine::HeadlessRunner& runner() { return _runner; }

private:
    // The game's dice at one seed and no colours dealt yet: the same balls on every run.
    static void setDice();
    engine::HeadlessRunner& _runner;
    std::vector<Claim> _claims;
};

// What the picture shows of a node, for claims: its text ("" for a node without one), and whether
// it is on the screen at all.
std::string shownText(const engine::Node* node);
bool shownOnScreen(const engine::Node* node);

// The friends' scores of `level` arrived in a logged-in player's `panel` (the player's own best among
// them) and shown; claims each name and score in view, the me button, and every row inside the panel.
void showFriendsRows(Stage& stage, FriendsScoresPanel& friends, engine::Node* panel, int level);

template <typename T>
T* Stage::content() const {
    engine::Scene* scene = running();
    return scene ? dynamic_cast<T*>(firstChild(scene)) : nullptr;
}

}  // namespace gallery
