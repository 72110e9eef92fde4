#pragma once

#include <QJsonObject>
#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QStringList>

// Which of a game's two match scenes opens, the classic (flat) board or the living one,
// and the classic identity of either. Static and stateless: every call reads the
// economy, the command line and the preference afresh, so a change takes effect at the
// next match entry.
namespace match_scenes {

// Scene tables by league game id; paths without scheme and extension.
using SceneTable = QMap<QString, QString>;
const SceneTable &CLASSIC();
const SceneTable &LIVING();
// Other spellings of a game type, to the game id.
const QMap<QString, QString> &CANONICAL();

inline const QString CONFIG_KEY = QStringLiteral("livingBoards");
inline const QString BOARDS_ARG = QStringLiteral("--boards=");
inline const QString PREF_SECTION = QStringLiteral("display");
inline const QString PREF_KEY = QStringLiteral("classic_boards");

// The scene to open for a game type; "" for a type that is none of the three games.
QString path_for(const QString &game_type);
QString choose(const QString &game_type, const QJsonObject &economy, const QString &forced = {},
               const SceneTable &living = LIVING(), bool prefers_classic = false);
bool is_living(const QString &game_type);
QString classic_of(const QString &scene_path);
bool player_prefers_classic();
void set_player_prefers_classic(bool value);
bool switched_on(const QString &game_id, const QJsonObject &economy);
QString forced_boards(const QStringList &arguments, bool debug);
// Whether a match controller class can end a match (offers _begin_conclusion).
bool app_is_new_enough(const QMetaObject *controller_class);
// The same for the controller class this build installed; false until one is.
bool app_is_new_enough();
// The match controller base installs itself here (it sits above this layer).
void set_controller_class(const QMetaObject *controller_class);
// A scene packaged with the app: a qrc scene outside any mounted patch pack. Living
// scenes are only ever chosen among these (code never comes from a download).
bool is_packaged(const QString &scene_path);

// Lets the game manager (below this layer) choose scenes through this table.
void install();

} // namespace match_scenes
