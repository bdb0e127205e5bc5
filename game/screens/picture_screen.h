#pragma once

// The picture screens: the question as one picture or a row of pictures on the board, and the
// answers shown as pictures on their buttons.

#include <string>
#include <vector>

#include "game/flow/frame_view.h"
#include "game/screens/trial_canvas.h"

// The pixel size of the words beside the pictures of a picture_words trial.
int picture_words_font_size();
// The question as a row of pictures centred on the board; failed pictures are left out.
void draw_image_row(const TrialCanvas& canvas, const Rect& board, const std::vector<std::string>& images);
// The question as one picture centred on the board, or the prompt natively when it fails;
// with the trial's picture_words, the picture and the prompt small under it.
void draw_single_image(const TrialCanvas& canvas, const TrialView& view, const Trial& trial);
// An answer shown as a picture on a button panel, with the words small on its right when
// they are given (the option text of a picture_words trial).
void draw_image_option(const TrialCanvas& canvas, const Rect& rect, const std::string& file_name,
                       const std::string& words = {});
