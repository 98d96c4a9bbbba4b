"""Hand-written content of the game's data: members, chapters, trivia and animation names.

generate.py turns these tables into data/brawnly/*.json and docs/text-keys.md;
tools/text/generate.py puts the member, chapter and trivia texts into res/text/en.json.
"""

# ---- Animation names, in table order (charani.json). Indices matter:
# 4 to 6 are the in-play idles (looped), 10 to 12 the celebrations after a cleared pattern.
BASE_ANIMATIONS = [
    "idle_1", "idle_2", "idle_3", "idle_4",      # 0-3 menu idle cycle
    "idle_6", "idle_7", "idle_8",                # 4-6 in-play idles
    "idle_5",                                    # 7 leaving play
    "cheerup_1", "cheerup_2",                    # 8-9 trainer cheers
    "celebrate_1", "celebrate_2", "celebrate_3", # 10-12 celebrations
    "sad_1", "sad_2",                            # 13-14 a failed answer
]

# Exercise moves: each has a "_go" and a "_back" animation. Listed left-handed moves first
# where a pair exists, as note 1 sways the stage left and note 2 sways it right.
EXERCISES = [
    "curl_left", "curl_right", "press", "punch_left", "punch_right", "shrug", "dip", "pullup",
    "pushup", "bench_press", "fly", "row", "deadlift", "plank", "situp", "crunch",
    "side_bend_left", "side_bend_right", "squat", "lunge_left", "lunge_right", "kick_left",
    "kick_right", "calf_raise", "hip_thrust", "jumping_jack", "burpee", "mountain_climber",
]

POSES = ["posing_%d" % i for i in range(1, 9)]
PHOTOS = ["photo_%d" % i for i in range(1, 9)]
EXTRA_ANIMATIONS = ["walk_in"]

# ---- Animation sets (aniset.json): four exercises per set, for notes 1 to 4.
# Grouped by the muscle they train: 1-2 arms, 3 chest, 4-5 legs, 0 mixed.
ANIMATION_SETS = [
    # arms
    ("arms", ["curl_left", "curl_right", "press", "shrug"]),
    ("arms", ["punch_left", "punch_right", "dip", "pullup"]),
    ("arms", ["curl_left", "punch_right", "press", "dip"]),
    ("arms", ["punch_left", "curl_right", "pullup", "shrug"]),
    ("arms", ["curl_left", "curl_right", "pullup", "dip"]),
    ("arms", ["punch_left", "punch_right", "press", "row"]),
    ("arms", ["curl_left", "punch_right", "shrug", "row"]),
    # chest
    ("chest", ["side_bend_left", "side_bend_right", "pushup", "bench_press"]),
    ("chest", ["punch_left", "punch_right", "fly", "pushup"]),
    ("chest", ["side_bend_left", "side_bend_right", "fly", "plank"]),
    ("chest", ["curl_left", "curl_right", "bench_press", "fly"]),
    ("chest", ["side_bend_left", "punch_right", "pushup", "situp"]),
    ("chest", ["punch_left", "side_bend_right", "crunch", "bench_press"]),
    ("chest", ["side_bend_left", "side_bend_right", "situp", "crunch"]),
    # legs
    ("legs", ["lunge_left", "lunge_right", "squat", "calf_raise"]),
    ("legs", ["kick_left", "kick_right", "squat", "hip_thrust"]),
    ("legs", ["lunge_left", "kick_right", "calf_raise", "deadlift"]),
    ("legs", ["kick_left", "lunge_right", "hip_thrust", "squat"]),
    ("legs", ["lunge_left", "lunge_right", "deadlift", "jumping_jack"]),
    ("legs", ["kick_left", "kick_right", "calf_raise", "jumping_jack"]),
    ("legs", ["lunge_left", "kick_right", "squat", "mountain_climber"]),
    # mixed, for the later chapters
    ("mixed", ["curl_left", "kick_right", "squat", "pushup"]),
    ("mixed", ["lunge_left", "punch_right", "burpee", "press"]),
    ("mixed", ["kick_left", "curl_right", "fly", "deadlift"]),
    ("mixed", ["punch_left", "lunge_right", "mountain_climber", "situp"]),
    ("mixed", ["side_bend_left", "kick_right", "burpee", "jumping_jack"]),
    ("mixed", ["lunge_left", "side_bend_right", "plank", "pullup"]),
    ("mixed", ["curl_left", "lunge_right", "hip_thrust", "bench_press"]),
    ("mixed", ["kick_left", "punch_right", "crunch", "row"]),
    ("mixed", ["punch_left", "kick_right", "burpee", "mountain_climber"]),
    ("mixed", ["side_bend_left", "curl_right", "deadlift", "dip"]),
    ("mixed", ["lunge_left", "curl_right", "jumping_jack", "shrug"]),
    ("mixed", ["kick_left", "side_bend_right", "pushup", "squat"]),
    ("mixed", ["curl_left", "lunge_right", "burpee", "plank"]),
]

# ---- Members (member.json). Text keys are str_member_<id>_<field>; the English texts here
# are suggestions for res/text/en.json. Pictures are code/face_sns_<id>.png and
# code/face_album_<id>.png. body: skin "type<body>"; pose: index into POSES.
MEMBERS = [
    dict(name="Benny", body=1, pose=0,
         intro="Office worker who has never lifted anything heavier than a laptop.",
         hobby="Collecting coffee mugs", desc="Wants arms strong enough to carry all the groceries in one trip.",
         thanks="I carried everything in one trip! Thank you, coach!"),
    dict(name="Rosa", body=2, pose=1,
         intro="Baker who starts every day at four in the morning.",
         hobby="Decorating cakes", desc="Needs a strong back for those big flour sacks.",
         thanks="The flour sacks feel like pillows now!"),
    dict(name="Kenji", body=3, pose=2,
         intro="Student who plays video games all weekend.",
         hobby="Speedrunning old games", desc="Wants to beat his friends at arm wrestling.",
         thanks="Undefeated at arm wrestling. Level up!"),
    dict(name="Marta", body=1, pose=3,
         intro="Retired teacher with endless energy.",
         hobby="Ballroom dancing", desc="Wants stronger legs to dance all night long.",
         thanks="I danced until sunrise. Bravo, coach!"),
    dict(name="Dev", body=1, pose=4,
         intro="Delivery rider who climbs a hundred stairs a day.",
         hobby="Street food tours", desc="Wants legs that never get tired on the stairs.",
         thanks="Stairs? What stairs? Thanks a ton!"),
    dict(name="Luna", body=3, pose=5,
         intro="Astronomy fan who stays up late watching the stars.",
         hobby="Stargazing", desc="Dreams of passing the astronaut fitness test.",
         thanks="One small step for me, one giant leap for my muscles!"),
    dict(name="Otto", body=1, pose=6,
         intro="Chef who tastes every dish twice.",
         hobby="Inventing sauces", desc="Wants a chest strong enough to lift the giant soup pot.",
         thanks="The soup pot is my dumbbell now!"),
    dict(name="Ivy", body=2, pose=7,
         intro="Gardener who talks to her plants.",
         hobby="Growing giant pumpkins", desc="Needs to lift the prize pumpkin onto the fair stage.",
         thanks="My pumpkin won first prize, and so did my biceps!"),
    dict(name="Hugo", body=3, pose=0,
         intro="Librarian who reads a book a day.",
         hobby="Crossword puzzles", desc="Wants to reach and carry the heaviest books on the top shelf.",
         thanks="Every shelf is within reach now. Shh... thank you!"),
    dict(name="Sana", body=1, pose=1,
         intro="Drummer in a garage band.",
         hobby="Writing songs", desc="Wants shoulders that last a three-hour concert.",
         thanks="Encore! My arms could play all night!"),
    dict(name="Theo", body=2, pose=2,
         intro="Firefighter in training.",
         hobby="Fixing old bikes", desc="Must pass the ladder-carry test next month.",
         thanks="Ladder test passed with flying colours!"),
    dict(name="Mina", body=3, pose=3,
         intro="Mountain guide who loves the outdoors.",
         hobby="Climbing", desc="Wants legs of steel for the highest peak.",
         thanks="I reached the summit and waved at you!"),
    dict(name="Gus", body=1, pose=4,
         intro="Taxi driver who sits all day.",
         hobby="Telling jokes", desc="Wants a strong core to sit up straight and proud.",
         thanks="Best posture in the whole city. Beep beep!"),
    dict(name="Nora", body=2, pose=5,
         intro="Swimmer aiming for the city championship.",
         hobby="Underwater photography", desc="Needs powerful arms for the final lap.",
         thanks="Gold medal! This one is for you, coach!"),
    dict(name="Raj", body=3, pose=6,
         intro="Software engineer who fixes bugs at night.",
         hobby="Building robots", desc="Wants to be as strong as the robots he builds.",
         thanks="My robot asked for MY workout plan!"),
    dict(name="Zoe", body=1, pose=7,
         intro="Champion of the gym's first ever contest.",
         hobby="Coaching kids' sports", desc="Comes back for the ultimate challenge: every muscle at its peak.",
         thanks="You made a champion of champions. See you on the podium!"),
]

# ---- Chapters (chapter.json). Goal and photo caption texts (suggestions for en.json).
CHAPTERS = [
    ("Lift the shopping bags without a break.", "First workout done! #gymday"),
    ("Carry two flour sacks at once.", "Fresh bread, fresh gains! #bakerstrong"),
    ("Win the office arm-wrestling cup.", "Champion of the break room! #armday"),
    ("Dance through a whole night.", "Dancing queen of the gym! #legday"),
    ("Climb a hundred stairs without stopping.", "Stairs conquered! #cardio"),
    ("Pass the astronaut fitness test.", "Ready for lift-off! #spacegains"),
    ("Lift the giant soup pot.", "Chef's special: muscles! #chestday"),
    ("Get the prize pumpkin onto the stage.", "Biggest pumpkin, biggest biceps! #harvest"),
    ("Reach the top shelf with an armful of books.", "Quietly strong. #bookworm"),
    ("Play a three-hour concert.", "Rock on! #drumarms"),
    ("Pass the ladder-carry test.", "Hero in training! #firefit"),
    ("Reach the highest summit.", "On top of the world! #peak"),
    ("Sit tall through a double shift.", "Posture goals! #corestrength"),
    ("Win the final lap.", "Gold around my neck! #swimstrong"),
    ("Out-lift a robot.", "Human 1, robot 0! #techgains"),
    ("Bring every muscle to its peak.", "Champion of champions! #legend"),
]

# ---- Level trivia (suggestions for en.json); levels cycle through them in order.
TRIVIA = [
    "Your body has more than 600 muscles.",
    "The strongest muscle by size is the masseter, the one you chew with.",
    "Muscles grow while you rest, not while you lift.",
    "Drinking water before a workout helps your muscles work better.",
    "A good warm-up makes muscles warmer and more flexible.",
    "It takes about 200 muscles to take a single step.",
    "A good laugh gives your belly muscles a tiny workout.",
    "Your heart is a muscle that never takes a day off.",
    "Squats work your thighs, hips and core all at once.",
    "Sleep is when your body repairs muscle the most.",
    "Protein helps muscles recover after training.",
    "Stretching after a workout can ease stiffness the next day.",
    "The gluteus maximus is the largest muscle in the body.",
    "Muscle burns more energy at rest than fat does.",
    "A push-up works your chest, shoulders, arms and core.",
    "Deep breathing helps you lift with better form.",
    "Consistency beats intensity: a little every day adds up.",
    "Your tongue is made of eight muscles working together.",
    "Planks strengthen the core without moving a joint.",
    "Walking 10,000 steps is about 8 kilometres.",
    "Muscles are about 75 percent water.",
    "The tiniest muscle, the stapedius, is inside your ear.",
    "Music with a fast beat can make workouts feel easier.",
    "Rest days are part of the training plan.",
    "Lifting slowly builds control and strength.",
    "Bananas are a classic pre-workout snack.",
    "Good posture starts with a strong back.",
    "Your eyes' muscles move more than 100,000 times a day.",
    "Calf raises help with jumping and running.",
    "Training with a friend helps you stick to it.",
    "Muscle memory makes it easier to get back in shape.",
    "The biceps has two heads; the triceps has three.",
    "Jumping jacks were named after a jumping toy.",
    "A workout can lift your mood for hours.",
    "Cold muscles are stiff; warm them up first.",
    "Lunges train each leg on its own.",
    "Balance exercises strengthen tiny stabilising muscles.",
    "Your diaphragm is the muscle that lets you breathe.",
    "Even five minutes of exercise counts.",
    "Burpees train almost every muscle in the body.",
    "Strong legs make climbing stairs a breeze.",
    "The hamstrings are three muscles at the back of the thigh.",
    "Sit-ups and crunches train the abdominal muscles.",
    "Form first, weight second.",
    "Goosebumps come from tiny muscles in your skin.",
    "Stronger muscles help protect your joints.",
    "The deltoid gives your shoulder its round shape.",
    "A steady breath helps you hold a plank longer.",
    "Exercise helps you fall asleep faster.",
    "Grip strength comes from muscles in your forearm.",
    "Dancing is a full-body workout in disguise.",
    "Swimming trains muscles without pounding the joints.",
    "Muscles can only pull, never push.",
    "Clapping push-ups build explosive power.",
    "Your calves work every time you stand on tiptoe.",
    "Track your progress: small wins keep you going.",
    "Stretching a muscle for 30 seconds helps it relax.",
    "Rowing trains your back, arms and legs together.",
    "Champions rest as hard as they train.",
    "Every rep brings you one step closer to your goal.",
]
