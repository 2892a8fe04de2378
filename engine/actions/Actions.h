// Every timed action of the engine, for code that builds animations.
//
// Build actions with T::create(...), combine them with Sequence, Spawn, Repeat and the
// easing wrappers, and run them with Node::runAction. The rules every action keeps are at the
// top of Action.h; those of groups in ActionGroup.h and Sequence.h. A custom step derives
// from ActionInterval and provides create, startWithTarget, update, stop and clone.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionGroup.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Flippable.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/LookActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/PercentageTarget.h"
#include "engine/actions/ProgressActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Speed.h"
#include "engine/actions/SplineActions.h"
#include "engine/actions/TargetedAction.h"
#include "engine/actions/TransformActions.h"
