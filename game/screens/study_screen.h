#pragma once

// The study screens: the trial's answer shown below the board before its answers appear, and a
// level's study screen in place of the board and the answers.

#include "game/flow/frame_view.h"
#include "game/screens/trial_canvas.h"

// The trial's answer shown below the board before the answers appear.
void draw_study_panel(const TrialCanvas& canvas, const Rect& board, const Trial& trial);
// A level study screen, in place of the board and the answers.
void draw_study_screen(const TrialCanvas& canvas, const TrialView& view, const StudyScreen& record);
