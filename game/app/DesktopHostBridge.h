// The host bridge of the desktop edition: there is no Java host, so each call is written to
// the log (tag "host", its trace line) and handed to an observer, which the desktop edition
// turns into trace lines such as `host AppActivity.adshow`. Every Java method counts as
// found.
//
// Opening a web page starts the opener program (xdg-open by default, looked up in PATH) with
// posix_spawnp and no shell: the address is its one argument, never part of a command line.
// Only http and https addresses without control characters are opened; anything else is
// logged and skipped, so an address cannot pass the opener an option or a local file.
// The browser edition hands the address to a PageOpener instead (it opens a new tab).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/HostBridge.h"

class DesktopHostBridge : public HostBridge {
  public:
    using Observer = std::function<void(const HostCall&)>;
    /// Opens an address that passed isOpenableAddress; false when it could not.
    using PageOpener = std::function<bool(const std::string& address)>;

    /// `opener` is the program that opens web pages; empty opens none (headless runs start
    /// no other program: the call is logged and observed, and that is all).
    explicit DesktopHostBridge(std::string opener = "xdg-open");
    /// Opens pages through `pageOpener` rather than another program.
    explicit DesktopHostBridge(PageOpener pageOpener);
    /// Collects the openers that have finished (those still running are left alone).
    ~DesktopHostBridge() override;

    /// Called with every call, after it is logged; null removes it.
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    bool call(const HostCall& call) override;

    /// True for an address the bridge opens: http:// or https://, no control characters.
    static bool isOpenableAddress(const std::string& address);
    /// Waits for every opener started so far to finish (tests).
    void waitForOpeners();

  private:
    bool openPage(const std::string& address);
    void collectFinished();

    std::string opener_;
    PageOpener pageOpener_;
    Observer observer_;
    std::vector<pid_t> openers_;
    std::string line_;  // the trace line of the latest call, its room kept (some run a frame)
};
