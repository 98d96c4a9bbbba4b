#pragma once
// The driver: a small command language that plays the game on virtual time and checks
// what is on screen. Scripts (`brawnly --headless --script FILE`) and in-process tests use
// this one implementation. docs/driver.md lists the commands.
#include <istream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace bw {

class Node;

class Driver {
public:
    // Runs every command of a script; returns the process exit code: 0 = all passed, 1 = a
    // command or expectation failed, 2 = a command was malformed (unknown, or a bad value).
    int runScript(std::istream& in, const std::string& scriptName);
    // Runs one command line (blank lines and # comments do nothing). False on failure;
    // error() then says what and where.
    bool execute(const std::string& line, int lineNumber = 0);
    const std::string& error() const { return error_; }
    bool quitRequested() const { return quit_; }

    // The commands, for tests.
    void advance(double seconds);
    bool tap(const std::string& path);
    bool press(const std::string& path);
    bool release(const std::string& path);
    bool drag(const std::string& path, float dx, float dy);
    bool key(const std::string& name);
    bool screenshot(const std::string& file);
    bool dump(const std::string& file);

    // A slash-separated chain of node names, each a descendant (at any depth) of the one
    // before, in the running scene. The first match in drawing order, preferring one that
    // is visible with all its ancestors; nullptr when nothing matches.
    Node* find(const std::string& path) const;
    // True when `path` resolves to a node that is visible with all its ancestors.
    bool isShown(const std::string& path) const;
    // The text a node shows (label, text widget, button title), or empty.
    std::string textOf(const Node& node) const;
    // The running scene's tree as JSON.
    std::string dumpJson() const;

private:
    bool fail(const std::string& message);
    // A malformed command: fails like fail() and makes the script's exit code 2.
    bool misuse(const std::string& message);
    Vec2 centreOf(const Node& node) const;

    std::string error_;
    std::string command_;
    int lineNumber_ = 0;
    bool quit_ = false;
    bool misused_ = false;
    bool pressed_ = false;
    Vec2 pressPoint_;
};

// Runs the script file (or "-" for standard input) against the running game; the exit code.
int runDriverScript(const std::string& file);

}  // namespace bw
