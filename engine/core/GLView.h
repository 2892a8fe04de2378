// GLView: the surface the director draws on (a desktop window, the Android GL view, or a
// named stand-in for a headless run).
//
// The front end makes the view before the application launches and hands it to the engine:
//
//   GLView::setCurrent(GLView::create("Florimo"));
//
// An application that finds no view at launch makes one itself. The view is a record the
// platform reads (its name, and the frame size it reports to the director); drawing goes
// through the renderer attached to the director. The engine context drops the view when a run
// starts and when it ends.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class GLView : public Ref {
  public:
    /// A view with this name (the window title on the desktop).
    static Ptr<GLView> create(std::string name);

    /// The engine's view, or nullptr before one is given.
    static GLView* current();
    /// Gives the engine its view (null drops it). The engine keeps a reference.
    static void setCurrent(Ptr<GLView> view);

    const std::string& getName() const { return name_; }

  private:
    explicit GLView(std::string name) : name_(std::move(name)) {}

    std::string name_;
};

}  // namespace engine
