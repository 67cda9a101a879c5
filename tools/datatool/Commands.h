// The subcommands of datatool: each takes the arguments after its name and returns the exit code.
#pragma once

// Prints the one-line reason for a failure and returns 1.
int DATATOOL_Fail(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

struct DatatoolCommand {
    const char* pszName;
    const char* pszUsage;
    int (*pfnRun)(int argc, char** argv);
};

// The battle of `battle` with its scene built without a renderer and the rendered frame's passes after every
// frame (Scene.cpp); its billboard, sheet and row forms print the tables of the battle's pictures.
int DATATOOL_Scene(int argc, char** argv);
// The tables of the battle's pictures: "billboard FILEID", "sheet CIV TYPE COLOUR CLAN", "row ROWS FACING
// CAMERA" (SceneTables.cpp); argv[0] is the form's name.
int DATATOOL_SceneTables(int argc, char** argv);
// Reads a battlefield file (".ted") and prints its version, terrain id, size, deployment direction,
// weather and counts.
int DATATOOL_Battlefield(int argc, char** argv);
// Runs the demo battle in the battle mode headless, both armies computer-led (or plays a replay of it back),
// and prints the winner, frames, survivors, orders executed, draws and the checksum.
int DATATOOL_Battle(int argc, char** argv);
// Runs the demo battle of two least armies on a game folder's battlefield and prints counts, draws and a
// checksum; with split, prints the battalions (size and kind) that one commander's troops make.
int DATATOOL_Battalions(int argc, char** argv);
// Loads a battlefield of a game folder headless with its structures, runs frames of the structures'
// update and turning, and prints counts, states, gate swings, draws and a checksum of the structures.
int DATATOOL_Field(int argc, char** argv);
// Runs a headless battle of two least armies on a game folder's battlefield with flags, arrows, the drum and
// the weather and prints counts, draws and the state checksum; with range, the range of an arc.
int DATATOOL_Effects(int argc, char** argv);
// Opens a starting campaign's opening battle in the deployment mode headless (automatic filling, automatic
// deployment of every side, a recording on request), hands it over and prints the sides' formations, generals
// and detachments, the draws and the description's CRC-32; with battle, runs the battle too. With anchor,
// prints where an army stands on a field.
int DATATOOL_Deploy(int argc, char** argv);
// Sends the player's army of a campaign onto the nearest enemy army on the world map and fights the
// engagement headless (deployment filled automatically), the player's side led by the computer, by nobody or
// by one "up" order: both sides' men standing, fallen, routed and gone, then the winner.
int DATATOOL_Engage(int argc, char** argv);
// Reads a campaign file and prints, per campaign, its id and its counts of clans, castles, persons,
// armies and jobs.
int DATATOOL_Campaign(int argc, char** argv);
// Lists whether the file of every file id exists in a data folder, with the counts.
int DATATOOL_CheckData(int argc, char** argv);
// Prints the data path of a file id.
int DATATOOL_FileId(int argc, char** argv);
// Loads a picture (BMP, MIF or JPEG) and writes it as a bitmap.
int DATATOOL_Image(int argc, char** argv);
// Loads a mesh (".obj" or the system's own format) and prints its counts and bounding box.
int DATATOOL_Mesh(int argc, char** argv);
// Runs seasons of a campaign's economy headless and prints the capitals' gold, the living persons
// and the draws after each.
int DATATOOL_Economy(int argc, char** argv);
// Runs seasons of a campaign's computer steps and scripted events on the world map headless, every
// dialog answered at once, and prints each season's raised keys, transfers, clans, persons, draws and hash.
int DATATOOL_Events(int argc, char** argv);
// As economy, with the clans' new rulers, turn updates and the calendar's births, coming of age and
// deaths in each season.
int DATATOOL_Turns(int argc, char** argv);
// Runs turns of a campaign headless with every clan played by the computer and prints the wars,
// alliances, jobs, armies, draws and a hash of the campaign after each; saves a turn on request
// (FILE then read with --resume, the printed stream state as SEED).
int DATATOOL_ClanAI(int argc, char** argv);
int DATATOOL_Autoplay(int argc, char** argv);
// Writes a saved game of a campaign whose player's first army stands SEASONS seasons' walk from the nearest castle
// at war with its clan, for a march on screen; prints the army, the castle, the route's cost and the stream state.
int DATATOOL_March(int argc, char** argv);
// Starts the world map on screen in memory, runs frames and prints one line with a hash of the last frame.
int DATATOOL_WorldScreen(int argc, char** argv);
// Starts the world map as worldscreen does and plays input events through its message handling: one
// line of the map's state after each event.
int DATATOOL_WorldInput(int argc, char** argv);
// Starts the world map as worldscreen does, opens the palace over it and plays actions through the palace's
// own handlers: one line after each action (its result, the capital's gold, the draws, the campaign's hash).
int DATATOOL_Palace(int argc, char** argv);
// Reads a formation set (or an army formation list, ".frm") and prints its counts; with a terrain,
// side and seed also the initial army formation chosen and the draws it took.
int DATATOOL_Formations(int argc, char** argv);
// Reads a scheduled-order list for the army slots its sender may command and prints each element's
// start frame, army slot, division and order type in list order.
int DATATOOL_Orders(int argc, char** argv);
// Checks a network message file as a mode takes it from the host or the joiner and prints its
// type, size and count.
int DATATOOL_NetMsg(int argc, char** argv);
// Hosts a lobby-like session that checks and acknowledges what it receives, or joins one and sends
// files as messages; prints what passed.
int DATATOOL_NetPeer(int argc, char** argv);
// One machine of a battle between two players on the real clock: session, deployment with its exchange, the
// battle in lockstep; prints frames, turns, orders, requests, frames compared, the first desync, draws and CRC.
int DATATOOL_NetBattle(int argc, char** argv);
// Reads a saved player profile and prints its army's ids rebased to a slot, its money, bonus, results, clan,
// team, colour and opponents; refuses a missing, cut or corrupted file.
int RunLobbyProfile(int argc, char** argv);
// Reads a person list file and prints the count and each person's id, name, age and clan.
int DATATOOL_Persons(int argc, char** argv);
// Routes the scenarios of a grid-benchmark scenario file over its map and prints cost and iterations.
int DATATOOL_Paths(int argc, char** argv);
// The arguments of armyai from "entry" on: prints where a reserve division enters a field of the size for an
// army of the facing, or none.
int DATATOOL_ArmyAIEntry(int argc, char** argv);
// Runs the demo scenario's two armies under the computer's lead on the demo field or castle and prints counts,
// AI modes, situations, temperaments, active flags, draws and the state checksum; with groups, the group sizes of
// the situation table; with entry, as DATATOOL_ArmyAIEntry.
int DATATOOL_ArmyAI(int argc, char** argv);
// Runs two armies of army infos on the demo field or castle under the built-in or a file's scheduled orders and
// prints counts, score, draws and the state checksum; with sectors, the start of each band and column of an
// army's sector grid on a field of a size and facing.
int DATATOOL_Skirmish(int argc, char** argv);
// Loads a WAV file and prints its channels, sample rate, bits per sample and length in frames.
int DATATOOL_Wav(int argc, char** argv);
// Sets a campaign of the game folder's master list on the world map headless, routes every army to its
// move target, computes supply and prints the geography's counts and hash; the overlay and the
// master list saved on request.
int DATATOOL_World(int argc, char** argv);
// Sets a campaign as world does, seeds the main stream and negotiates between two clans headless, each
// question answered by the next word given (Treaty.cpp).
int DATATOOL_Treaty(int argc, char** argv);
// The planned formations' battle-plan routine: the slot steps of one run for list sizes (table), a slot's place
// (slot), the range check's reach (reach); else the demo battle with army 0 planning on a formation (RoutineRun.cpp).
int DATATOOL_Routine(int argc, char** argv);
int DATATOOL_RoutineRun(int argc, char** argv);
// The battle plans' choices: with wing, the steps of one call of a wing routine (Plans.h routes the forms).
int DATATOOL_Plans(int argc, char** argv);
