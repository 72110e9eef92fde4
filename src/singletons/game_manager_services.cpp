#include "singletons/game_manager.h"

// The socket services and what hangs off them.

void GameManager::_initialize_network_services()
{
}

void GameManager::_dispose_network_services()
{
}

void GameManager::_push_cosmetics_to_server()
{
}

void GameManager::_maybe_request_dev_quick_start()
{
}

void GameManager::_set_chat_sender_name()
{
}
