/*
 * Gives each message type a compile-time number and repeats the same pairs as a table of names and
 * numbers that code can loop over. NetworkClient puts these numbers into the messages it sends and
 * uses the number of an incoming message as the key to its handler lists. The constants and the
 * table are two copies kept by hand, with nothing here comparing them, so a new, renamed or
 * renumbered type has to change in both. Client and server must agree on every number, so changing
 * one breaks the exchange with a peer that keeps the old value.
 */
#pragma once

// The numbered message types of the game-server protocol. Gaps belong to no type.
struct MessageType
{
    static constexpr int PLAYER_CONNECT = 1;
    // NetworkClient does not send this when it leaves: disconnect_from_server closes the WebSocket
    // itself.
    static constexpr int PLAYER_DISCONNECT = 2;
    // Sent for a first login and for a token refresh alike; the IsRefresh member of the data tells
    // the two apart.
    static constexpr int PLAYER_AUTHENTICATE = 3;
    // NetworkClient handles this type itself and returns before it looks up handlers, so a handler
    // subscribed to this number does not run. Its authenticated and authentication_failed signals
    // carry the result instead.
    static constexpr int AUTHENTICATION_RESPONSE = 4;
    static constexpr int SESSION_VALIDATION = 5;
    static constexpr int SESSION_VALIDATION_RESPONSE = 6;
    // NetworkClient::refresh_session does not use this number; it sends PLAYER_AUTHENTICATE again
    // with IsRefresh set.
    static constexpr int SESSION_REFRESH = 7;
    static constexpr int SESSION_EXPIRED = 8;
    static constexpr int START_MATCHMAKING = 13;
    static constexpr int CANCEL_MATCHMAKING = 14;
    static constexpr int MATCH_FOUND = 15;
    static constexpr int MATCHMAKING_STATUS = 16;
    static constexpr int GAME_SESSION_START = 20;
    static constexpr int LUDO_SESSION_START = 21;
    static constexpr int GAME_STATE_UPDATE = 24;
    static constexpr int TURN_CHANGE = 25;
    static constexpr int BACKGAMMON_GAME_MOVE = 26;
    static constexpr int MOVE_VALIDATION = 27;
    static constexpr int LUDO_STATE_UPDATE = 28;
    static constexpr int LUDO_STATE_RESPONSE = 29;
    static constexpr int LUDO_GAME_MOVE = 30;
    static constexpr int MOVE_PIECE = 31;
    static constexpr int TURN_START = 33;
    static constexpr int TURN_END = 34;
    static constexpr int LUDO_POWER_ACTIVATE = 35;
    // The SNL types do not form one block: they hold 36 to 39, 44, 46 and 108, with chat and
    // friend types in between. Test for the single numbers, since a range such as 36 to 46 would
    // also take in CHAT_MESSAGE (40).
    static constexpr int SNL_SESSION_START = 36;
    static constexpr int SNL_STATE_UPDATE = 37;
    static constexpr int SNL_STATE_RESPONSE = 38;
    static constexpr int SNL_GAME_MOVE = 39;
    static constexpr int CHAT_MESSAGE = 40;
    static constexpr int PLAYER_MESSAGE = 41;
    static constexpr int FRIEND_INVITE = 42;
    static constexpr int FRIEND_INVITE_RESPONSE = 43;
    static constexpr int SNL_POWER_ACTIVATE = 44;
    static constexpr int RETHROW_DICE = 45;
    static constexpr int SNL_POWER_DRAFT_CHOOSE = 46;
    static constexpr int BUY_POWER = 47;
    static constexpr int GEM_ACTION_EVENT = 48;
    // NetworkClient sends this every HEARTBEAT_INTERVAL seconds while authenticated, with a
    // millisecond timestamp as data and a WebSocket ping right behind it.
    static constexpr int HEARTBEAT = 50;
    static constexpr int SERVER_STATUS = 51;
    // The Windows headers define a macro with this same name, which would replace the identifier
    // here if they came first without NOGDI or an #undef.
    static constexpr int ERROR = 52;
    static constexpr int DISCONNECT = 53;
    static constexpr int CREATE_LOBBY = 60;
    static constexpr int JOIN_LOBBY = 61;
    static constexpr int LEAVE_LOBBY = 62;
    static constexpr int LOBBY_STATE_UPDATE = 63;
    static constexpr int LOBBY_DESTROYED = 64;
    static constexpr int SET_PLAYER_READY = 70;
    static constexpr int PLAYER_READY_UPDATE = 71;
    static constexpr int ALL_PLAYERS_READY = 72;
    static constexpr int START_GAME_REQUEST = 73;
    static constexpr int GET_GAME_STATE = 80;
    static constexpr int GAME_STATE_RESPONSE = 81;
    static constexpr int GAME_RESTORE_PROMPT = 82;
    static constexpr int JOIN_EXISTING_GAME = 83;
    static constexpr int RESIGN_FROM_GAME = 84;
    // An answer is not always the request's number plus one: CLAIM_REWARD is 90 and its response
    // 91, but GAME_RESTORE_PROMPT is 82 and this is 85. Use the names rather than computing a
    // number.
    static constexpr int GAME_RESTORE_RESPONSE = 85;
    static constexpr int UPDATE_AVATAR_URL = 86;
    static constexpr int UPDATE_COSMETICS = 87;
    static constexpr int CLAIM_REWARD = 90;
    static constexpr int CLAIM_REWARD_RESPONSE = 91;
    static constexpr int GAME_CONCLUSION = 92;
    static constexpr int ACHIEVEMENT_UNLOCKED = 93;
    static constexpr int ACHIEVEMENT_EARNED = 94;
    static constexpr int CLAIM_ACHIEVEMENT_REWARD = 95;
    static constexpr int CLAIM_ACHIEVEMENT_REWARD_RESPONSE = 96;
    static constexpr int LIST_PENDING_CLAIMS_REQUEST = 97;
    static constexpr int LIST_PENDING_CLAIMS_RESPONSE = 98;
    static constexpr int DEV_QUICK_START = 100;
    static constexpr int DEV_QUICK_START_RESPONSE = 101;
    static constexpr int PLAYER_SNAPSHOT = 102;
    static constexpr int SEND_EMOTE = 103;
    static constexpr int EMOTE_EVENT = 104;
    static constexpr int EMOTE_ACK = 105;
    static constexpr int BUY_AVATAR = 106;
    static constexpr int BUY_AVATAR_ACK = 107;
    static constexpr int SNL_GAME_COMMIT_MOVE = 108;
    static constexpr int FRIENDS_PRESENCE_REQUEST = 109;
    static constexpr int FRIENDS_PRESENCE_SNAPSHOT = 110;

    // One row of the table below. The name points to a string literal, so it lives as long as the
    // program and nobody frees it.
    struct Entry { const char *name; int number; };
    // Every named type, in number order.
    static constexpr Entry ALL[] = {
        {"PLAYER_CONNECT", 1},
        {"PLAYER_DISCONNECT", 2},
        {"PLAYER_AUTHENTICATE", 3},
        {"AUTHENTICATION_RESPONSE", 4},
        {"SESSION_VALIDATION", 5},
        {"SESSION_VALIDATION_RESPONSE", 6},
        {"SESSION_REFRESH", 7},
        {"SESSION_EXPIRED", 8},
        {"START_MATCHMAKING", 13},
        {"CANCEL_MATCHMAKING", 14},
        {"MATCH_FOUND", 15},
        {"MATCHMAKING_STATUS", 16},
        {"GAME_SESSION_START", 20},
        {"LUDO_SESSION_START", 21},
        {"GAME_STATE_UPDATE", 24},
        {"TURN_CHANGE", 25},
        {"BACKGAMMON_GAME_MOVE", 26},
        {"MOVE_VALIDATION", 27},
        {"LUDO_STATE_UPDATE", 28},
        {"LUDO_STATE_RESPONSE", 29},
        {"LUDO_GAME_MOVE", 30},
        {"MOVE_PIECE", 31},
        {"TURN_START", 33},
        {"TURN_END", 34},
        {"LUDO_POWER_ACTIVATE", 35},
        {"SNL_SESSION_START", 36},
        {"SNL_STATE_UPDATE", 37},
        {"SNL_STATE_RESPONSE", 38},
        {"SNL_GAME_MOVE", 39},
        {"CHAT_MESSAGE", 40},
        {"PLAYER_MESSAGE", 41},
        {"FRIEND_INVITE", 42},
        {"FRIEND_INVITE_RESPONSE", 43},
        {"SNL_POWER_ACTIVATE", 44},
        {"RETHROW_DICE", 45},
        {"SNL_POWER_DRAFT_CHOOSE", 46},
        {"BUY_POWER", 47},
        {"GEM_ACTION_EVENT", 48},
        {"HEARTBEAT", 50},
        {"SERVER_STATUS", 51},
        {"ERROR", 52},
        {"DISCONNECT", 53},
        {"CREATE_LOBBY", 60},
        {"JOIN_LOBBY", 61},
        {"LEAVE_LOBBY", 62},
        {"LOBBY_STATE_UPDATE", 63},
        {"LOBBY_DESTROYED", 64},
        {"SET_PLAYER_READY", 70},
        {"PLAYER_READY_UPDATE", 71},
        {"ALL_PLAYERS_READY", 72},
        {"START_GAME_REQUEST", 73},
        {"GET_GAME_STATE", 80},
        {"GAME_STATE_RESPONSE", 81},
        {"GAME_RESTORE_PROMPT", 82},
        {"JOIN_EXISTING_GAME", 83},
        {"RESIGN_FROM_GAME", 84},
        {"GAME_RESTORE_RESPONSE", 85},
        {"UPDATE_AVATAR_URL", 86},
        {"UPDATE_COSMETICS", 87},
        {"CLAIM_REWARD", 90},
        {"CLAIM_REWARD_RESPONSE", 91},
        {"GAME_CONCLUSION", 92},
        {"ACHIEVEMENT_UNLOCKED", 93},
        {"ACHIEVEMENT_EARNED", 94},
        {"CLAIM_ACHIEVEMENT_REWARD", 95},
        {"CLAIM_ACHIEVEMENT_REWARD_RESPONSE", 96},
        {"LIST_PENDING_CLAIMS_REQUEST", 97},
        {"LIST_PENDING_CLAIMS_RESPONSE", 98},
        {"DEV_QUICK_START", 100},
        {"DEV_QUICK_START_RESPONSE", 101},
        {"PLAYER_SNAPSHOT", 102},
        {"SEND_EMOTE", 103},
        {"EMOTE_EVENT", 104},
        {"EMOTE_ACK", 105},
        {"BUY_AVATAR", 106},
        {"BUY_AVATAR_ACK", 107},
        {"SNL_GAME_COMMIT_MOVE", 108},
        {"FRIENDS_PRESENCE_REQUEST", 109},
        {"FRIENDS_PRESENCE_SNAPSHOT", 110},
    };
};
