"""The game's own texts: captions, titles, notices and messages shown by the screens.

Keys ending in a number are variants the game picks from ("str_notice_start%d" with 1 to 3).
A text the game fills with a number holds one %d; write a literal percent sign as %%.
"""

UI_TEXTS = {
    # Buttons
    "str_btn_play": "Play",
    "str_btn_go": "Go!",
    "str_btn_skip": "Skip",
    "str_btn_undo": "Undo",
    "str_btn_exit": "Exit",
    "str_btn_continue": "Continue",
    "str_btn_nothanks": "No, thanks",
    "str_btn_freehint": "Free hint",
    "str_btn_adbonus1": "x coins",
    "str_btn_upnext1": "Next level",
    "str_btn_share": "Share",
    "str_btn_gonext": "Not now",

    # Titles
    "str_bar_completed": "Completed!",
    "str_title_trivia": "Gym trivia",
    "str_title_gethint": "Need a hint?",
    "str_title_skip": "Skip this pattern?",
    "str_title_hobby": "Hobby",
    "str_title_set": "Settings",

    # Notices during play
    "str_notice_level": "LEVEL",
    "str_notice_start1": "Watch closely!",
    "str_notice_start2": "Eyes on the coach!",
    "str_notice_start3": "Here we go!",
    "str_notice_getready1": "Get ready!",
    "str_notice_getready2": "Next moves!",
    "str_notice_getready3": "Keep it up!",
    "str_notice_yourturn": "Your turn!",
    "str_notice_pause": "Paused",
    "str_notice_oopstip": "Watch a video to try this pattern again.",
    "str_notice_muscleup": "Muscle up!",
    "str_notice_soon": "More members are on their way!",

    # Descriptions and messages
    "str_desc_skipon": "Use 2 hints to pass this pattern.",
    "str_desc_skipoff": "You need 2 hints to skip.\nWatch a video for a free one!",
    "str_desc_reqchap1": "Clear every level up to",
    "str_desc_reqchap2": "Level %d",
    "str_message_oops1": "Oops! Wrong move!",
    "str_message_noads": "No videos right now.\nPlease try again later.",
    "str_name_locked": "???",
    "str_goal_locked": "Reach this chapter to meet the member.",
}
