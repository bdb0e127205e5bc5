// The frame view built from the flow's fields, the level on show and the texts.
#include "game/flow/frame_view.h"

namespace {

// Serves the playing and feedback states alike. While a level study screen shows, the trial, its
// options and the focus keep their defaults; board and prompt are filled in either way.
TrialView trial_view(const GameFlow& flow, const LevelProvider& levels, const LanguageManager& language) {
    const FlowFields& f = flow.fields();
    const LevelInfo info = levels.get_level_info();
    TrialView view;
    view.board = f.board_rect;
    view.prompt = f.prompt_rect;
    const std::string level_line = language.get_text("level") + " " + std::to_string(info.level);
    if (flow.level_study_active()) {
        // level_study_active() has just checked that the index is below the list's size, so no
        // further test is needed here.
        view.study_screen = f.study_screens[static_cast<std::size_t>(f.study_index)];
        view.left_lines = {level_line};
        view.center_line = language.get_text("study_now");
        // study_index counts from 0, so the first of three screens reads "1 / 3".
        view.right_lines = {std::to_string(f.study_index + 1) + " / " + std::to_string(f.study_screens.size())};
    } else {
        view.left_lines = {level_line};
        if (info.question_shown) {
            view.left_lines.push_back(language.get_text("question") + " " + std::to_string(info.question) + " / " +
                                      std::to_string(info.total_questions));
        }
        view.center_line = language.get_text(f.study_phase ? "study_now" : "pick_answer");
        view.right_lines = {language.get_text("score") + " " + std::to_string(info.score)};
        // The trial is copied, so the view holds its own for the comparison with a later frame;
        // with no trial yet the field stays empty.
        if (const Trial* trial = levels.get_current_trial()) view.trial = *trial;
        view.study_phase = f.study_phase;
        view.options = f.option_rects;
        view.focus_index = f.keyboard_focus_index;
        view.focus_shown = f.focus_ring_shown;
    }
    if (f.leave_button_shown) view.leave_label = language.get_text("leave");
    view.leave_dialog = f.leave_dialog;
    // The timer decides, not the text: a text left over once the timer is at 0 stays out of the
    // frame.
    if (f.feedback_timer > 0) view.message = MessageView{f.feedback_text, f.feedback_color, f.feedback_key};
    return view;
}

}  // namespace

// Each state fills in just the fields of its own screen and leaves the rest at their defaults, so
// a change in another screen's fields does not make two frames differ.
FrameView build_frame_view(const GameFlow& flow, const LevelProvider& levels, const LanguageManager& language) {
    const FlowFields& f = flow.fields();
    FrameView view;
    view.state = f.state;
    switch (f.state) {
    case GameState::Menu:
        view.menu_note = f.start_note;
        view.settings = flow.settings_view();
        // The open panel wins, so one view does not carry both. When it covers the chooser, the
        // start screen's fields below are still filled in.
        if (!view.settings) view.chooser = flow.chooser_view();
        if (view.chooser) break;
        if (f.player) view.menu_player = player_label(*f.player);
        view.menu_change_player = f.chooser_on;
        view.menu_player_notice = f.player_notice;
        if (f.results_offered) view.menu_results_label = language.get_text("results_button");
        view.menu_results_line = f.results_line;
        // 0 stands for no offer and leaves the label empty.
        if (f.resume_level > 0) {
            view.menu_resume_label = fill_text(language.get_text("resume_button"), {std::to_string(f.resume_level)});
        }
        if (f.settings_offered) view.menu_settings_label = language.get_text("settings_button");
        break;
    case GameState::Playing:
    case GameState::Feedback: view.trial_screen = trial_view(flow, levels, language); break;
    case GameState::LevelComplete: view.summary_lines = f.summary_lines; break;
    case GameState::GameComplete:
        view.summary_lines = {fill_text(language.get_text("total_score"),
                                        {std::to_string(f.total_score), std::to_string(f.total_trials)})};
        break;
    case GameState::License: view.guide_offset = f.license_scroll_offset; break;
    }
    return view;
}
