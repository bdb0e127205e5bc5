#!/usr/bin/env python3
"""Writes synthetic but valid logs of N sessions (version-3 trial log and session file) into a folder.

Usage: make_trial_logs.py SESSIONS OUT_DIR [SEED]
The same seed gives the same bytes. Most sessions play all 20 levels (237 answers); some stop early.
"""
import datetime
import random
import sys
import uuid
from pathlib import Path

GAME = "zemmik_69_trivane"
COLORS = ["빨강", "파랑", "노랑", "초록"]
SHAPES = ["동그라미", "세모", "네모", "별"]
COUNTS = ["1개", "2개", "3개", "4개"]
RULES = ["color", "shape", "count"]
MATCHES = RULES + ["none"]
TRIAL_HEADER = (
    "session_started_at,session_seq,trial,level,question,rule,previous_rule,trials_since_switch,color,shape,count,"
    "chosen,chosen_match,correct,error_type,rt_ms,input,session_id,app_version,platform,elapsed_ms,correct_pile,"
    "change_at_level_start,card_mode"
)
SESSION_HEADER = (
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
    "hints_used,restarts,score"
)


def level_plan(level_index):
    """Runs and cards per run of a 0-based level, as the game schedules them."""
    if level_index <= 5:
        return 2, 5
    if level_index <= 11:
        return 3, 4
    if level_index <= 16:
        return 4, 3
    return 5, 3


def error_type(correct, match, previous_rule):
    if correct:
        return ""
    if previous_rule and match == previous_rule:
        return "perseverative"
    return "unique" if match == "none" else "other"


def session(rand, started, seq, rows):
    """Appends one session's trial rows to rows; returns its session-file row."""
    sid = str(uuid.UUID(int=rand.getrandbits(128), version=4))
    started_at = started.strftime("%Y-%m-%dT%H:%M:%S")
    head = f"{started_at},{seq},"
    tail = f",{sid},1.4.0,linux,"
    mode = "pictures" if rand.random() < 0.3 else "words"
    skill = rand.uniform(0.55, 0.95)
    stop_at = 237 if rand.random() < 0.85 else rand.randint(5, 236)
    last_rule, previous_rule, since = "", "", None
    trial = elapsed = right = wrong = levels = 0
    for level in range(20):
        runs, length = level_plan(level)
        question = 0
        for _ in range(runs):
            rule = rand.choice([r for r in RULES if r != last_rule])
            for _ in range(length):
                if trial == stop_at:
                    break
                trial += 1
                question += 1
                if last_rule and rule != last_rule:
                    previous_rule, since = last_rule, 0
                elif since is not None:
                    since += 1
                last_rule = rule
                piles = MATCHES[:]
                rand.shuffle(piles)
                if rand.random() < skill:
                    match = rule
                elif previous_rule and rand.random() < 0.5:
                    match = previous_rule
                else:
                    match = rand.choice(MATCHES)
                correct = match == rule
                right += correct
                wrong += not correct
                rt = "" if rand.random() < 0.01 else str(int(rand.lognormvariate(7.3, 0.4)))
                elapsed += rand.randint(1500, 6000)
                change = "" if since != 0 else ("1" if question == 1 else "0")
                rows.append(
                    f"{head}{trial},{level + 1},{question},{rule},{previous_rule},"
                    f"{'' if since is None else since},{rand.choice(COLORS)},{rand.choice(SHAPES)},"
                    f"{rand.choice(COUNTS)},{piles.index(match)},{match},{int(correct)},"
                    f"{error_type(correct, match, previous_rule)},{rt},{rand.choice(['mouse', 'keyboard', 'touch'])}"
                    f"{tail}{elapsed},{piles.index(rule)},{change},{mode}\r\n"
                )
        if question < runs * length:
            break
        levels += 1
    status = "completed" if trial == 237 else "stopped"
    seconds = elapsed // 1000 + 5
    ended_at = (started + datetime.timedelta(seconds=seconds)).strftime("%Y-%m-%dT%H:%M:%S")
    return f"{GAME},{status},{started_at},{ended_at},{seconds},ko,{levels},{right},{wrong},0,0,{right}\r\n"


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    count, out = int(sys.argv[1]), Path(sys.argv[2])
    rand = random.Random(int(sys.argv[3]) if len(sys.argv) == 4 else 25)
    out.mkdir(parents=True, exist_ok=True)
    started = datetime.datetime(2021, 1, 4, 9, 0, 0)
    with open(out / f"{GAME}_v3_trials.csv", "w", encoding="utf-8", newline="") as trials, open(
        out / f"{GAME}_sessions.csv", "w", encoding="utf-8", newline=""
    ) as sessions:
        trials.write(TRIAL_HEADER + "\r\n")
        sessions.write(SESSION_HEADER + "\r\n")
        for _ in range(count):
            # A few sessions a day at a care centre, some of them in the same run of the program.
            started += datetime.timedelta(minutes=rand.randint(20, 600))
            rows = []
            sessions.write(session(rand, started, 1, rows))
            trials.write("".join(rows))


if __name__ == "__main__":
    main()
