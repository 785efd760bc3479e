// A peer for the save-file interop tests: the game's two save classes as the standard .NET
// binary serializer sees them, with a command line to write and read them.
//
//   save_peer write FILE CASE [FILE CASE ...]   serialize each CASE into its FILE
//   save_peer read FILE [FILE ...]              print each file's CASE, one line per file
//
// A CASE is "nostate" (no LevelState), or "LEVEL:SEQ" where SEQ is "none" (no array), empty
// (an empty array) or comma-separated numbers: "4:2,0,1", "0:none", "7:".
using System;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

namespace Client {
[Serializable]
public class GameSaves {
    public Client.Systems.LevelState levelState;
}
}

namespace Client.Systems {
[Serializable]
public class LevelState {
    public int[] levelSeq;
    public int currentLevel;
}
}

// The library name in a file is the writer's choice, so types are found by name alone.
sealed class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        Type t = typeof(Client.GameSaves).Assembly.GetType(typeName);
        if (t == null) throw new SerializationException("unknown type " + typeName);
        return t;
    }
}

static class SavePeer {
    static Client.GameSaves Parse(string c) {
        var saves = new Client.GameSaves();
        if (c == "nostate") return saves;
        int colon = c.IndexOf(':');
        if (colon < 0) throw new ArgumentException("bad case " + c);
        var state = new Client.Systems.LevelState();
        state.currentLevel = int.Parse(c.Substring(0, colon));
        string seq = c.Substring(colon + 1);
        if (seq == "none") state.levelSeq = null;
        else if (seq == "") state.levelSeq = new int[0];
        else state.levelSeq = Array.ConvertAll(seq.Split(','), int.Parse);
        saves.levelState = state;
        return saves;
    }

    static string Format(Client.GameSaves saves) {
        var s = saves.levelState;
        if (s == null) return "nostate";
        string seq = s.levelSeq == null ? "none" : string.Join(",", s.levelSeq);
        return s.currentLevel + ":" + seq;
    }

    static int Main(string[] args) {
        if (args.Length >= 3 && args[0] == "write" && args.Length % 2 == 1) {
            for (int i = 1; i < args.Length; i += 2) {
                using (var f = File.Create(args[i])) new BinaryFormatter().Serialize(f, Parse(args[i + 1]));
            }
            return 0;
        }
        if (args.Length >= 2 && args[0] == "read") {
            for (int i = 1; i < args.Length; ++i) {
                try {
                    using (var f = File.OpenRead(args[i])) {
                        var formatter = new BinaryFormatter();
                        formatter.Binder = new AnyLibraryBinder();
                        Console.WriteLine(Format((Client.GameSaves)formatter.Deserialize(f)));
                    }
                } catch (Exception e) {
                    Console.WriteLine("error: " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
                }
            }
            return 0;
        }
        Console.Error.WriteLine("usage: save_peer write FILE CASE [FILE CASE ...] | read FILE [FILE ...]");
        return 2;
    }
}
