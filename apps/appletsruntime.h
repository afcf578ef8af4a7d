#ifndef APPLETSRUNTIME_H
#define APPLETSRUNTIME_H

class AppletsPlayer;

// The process-wide player, kept as the application object's property "AppletsPlayer".
class AppletsRuntime
{
public:
    AppletsRuntime() = delete;

    static void initialize(AppletsPlayer *player);
    static void setAppletsPlayer(AppletsPlayer *player);
    static AppletsPlayer *appletsPlayer();

    // Drops the registration when it holds this player, so a destroyed player is never handed out.
    static void release(AppletsPlayer *player);

private:
    static AppletsPlayer *registeredPlayer();
};

#endif
