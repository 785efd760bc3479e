// Writes a save as a later version of the game might: its LevelState has members this game does
// not know, of every kind the standard serializer writes, around the two it does.
//   mcs newer_save.cs && mono newer_save.exe FILE
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace Client {
[Serializable]
public class GameSaves {
    public Client.Systems.LevelState levelState;
    public string playerName = "Ada";
}
}

namespace Client.Systems {
public enum Difficulty { Easy, Hard }

[Serializable]
public class Extra {
    public bool seen = true;
    public string note = "inner";
}

[Serializable]
public class LevelState {
    public bool musicOn = true;
    public string lastScene = "lvl2";
    public int[] levelSeq;
    public long playedTicks = 1234567890123L;
    public int currentLevel;
    public float volume = 0.75f;
    public double rating = 4.5;
    public char grade = 'é';
    public decimal coins = 12.5m;
    public DateTime lastPlayed = new DateTime(2026, 12, 31, 23, 59, 0, DateTimeKind.Utc);
    public TimeSpan bestTime = TimeSpan.FromSeconds(42);
    public byte lives = 3;
    public Difficulty difficulty = Difficulty.Hard;
    public string[] unlocked = { "hat", null, "cape", "hat" };
    public List<int> scores = new List<int> { 10, 20 };
    public int[][] stars = { new[] { 1, 2 }, null, new int[0] };
    public object boxed = 5;
    public Extra extra = new Extra();
    public Extra[] extras = { new Extra(), null };
    public Dictionary<string, int> best = new Dictionary<string, int> { { "lvl0", 3 } };
    public bool[] flags = { true, false };
    public string nothing = null;
}
}

static class NewerSave {
    static int Main(string[] args) {
        var saves = new Client.GameSaves();
        saves.levelState = new Client.Systems.LevelState();
        saves.levelState.currentLevel = 7;
        saves.levelState.levelSeq = new[] { 2, 0, 1 };
        using (var f = File.Create(args[0])) new BinaryFormatter().Serialize(f, saves);
        return 0;
    }
}
