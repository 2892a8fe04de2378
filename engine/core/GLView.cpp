/*
 * Keeps one process-wide view in a function-local static, built on first use; setCurrent replaces
 * it and current lends a raw pointer.
 */
#include "engine/core/GLView.h"

#include <utility>

namespace engine {
namespace {
Ptr<GLView>& currentView() {
    static Ptr<GLView> view;
    return view;
}
}  // namespace

Ptr<GLView> GLView::create(std::string name) {
    return Ptr<GLView>(new GLView(std::move(name)));
}

GLView* GLView::current() {
    return currentView().get();
}

void GLView::setCurrent(Ptr<GLView> view) {
    currentView() = std::move(view);
}

}  // namespace engine
