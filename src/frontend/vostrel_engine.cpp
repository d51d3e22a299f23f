#include "frontend/vostrel_engine.h"

std::string vostrel_engine::AppID;
int vostrel_engine::_CheckSound = 0;
bool vostrel_engine::is_show_prompt = false;
bool vostrel_engine::is_active_menu = false;
std::string vostrel_engine::ads_skin;
