// Pausing and resuming whole subtrees: a node and every descendant stop (or go on with) their
// actions, scheduled call-backs and input listeners, exactly where they are.
//
//   pauseSubtree(sceneLayer);    // the scene under an overlay freezes
//   resumeSubtree(sceneLayer);   // and carries on from the same frame
#pragma once

namespace engine {
class Node;
}

/// Pauses `node` and all its descendants (null does nothing).
void pauseSubtree(engine::Node* node);
/// Resumes `node` and all its descendants (null does nothing).
void resumeSubtree(engine::Node* node);
